// The release notes built into the editor, "tavlo-news/1": one JSON text kept
// as four pieces (one compiler literal each stays short) that json() joins on
// first use. Every entry carries its texts in the seven interface locales.
#include "editor/home/news/news_data.h"

namespace tvu::news {
namespace {

// This build's release.
constexpr const char* kPiece0 = R"json({"format":"tavlo-news/1","entries":[
{"version":"26.8","notice":true,"still":"new-project-platformer",
 "help":["getting-started#creating-a-project","projects-and-assets"],
 "locales":{
 "en":{"title":"Starters for every kind of game","alt":"A new platformer project with its hero on a ledge.","lines":[
  {"text":"New projects begin on the setup sheet: name, starter, screen size and palette."},
  {"text":"Starters draw their own art in the style you pick."},
  {"text":"**Eight new starters**, from platformers to rhythm games.","flags":["starters"]},
  {"text":"Add ready-made mechanics such as score, health and screens.","flags":["mechanics"]},
  {"text":"Keep a project as a folder of files beside your other tools.","flags":["folder_projects"],"only":["mac","windows"]},
  {"text":"Let an AI assistant read and change your project; every change can be taken back.","flags":["mcp"],"only":["mac","windows"]}]},
 "fr":{"title":"Des modèles pour chaque genre de jeu","alt":"Un nouveau jeu de plateforme, son héros sur une corniche.","lines":[
  {"text":"Un nouveau projet commence par la fiche de création : nom, modèle, taille d’écran et palette."},
  {"text":"Les modèles dessinent leurs images dans le style choisi."},
  {"text":"**Huit nouveaux modèles**, du jeu de plateforme au jeu de rythme.","flags":["starters"]},
  {"text":"Ajoutez des mécaniques toutes prêtes : score, vie, écrans.","flags":["mechanics"]},
  {"text":"Gardez un projet sous forme de dossier, à côté de vos autres outils.","flags":["folder_projects"],"only":["mac","windows"]},
  {"text":"Laissez un assistant IA lire et modifier votre projet ; chaque changement peut être annulé.","flags":["mcp"],"only":["mac","windows"]}]},
 "de":{"title":"Vorlagen für jede Art von Spiel","alt":"Ein neues Jump-’n’-Run-Projekt, die Spielfigur auf einem Vorsprung.","lines":[
  {"text":"Neue Projekte beginnen im Einrichtungsblatt: Name, Vorlage, Bildgröße und Palette."},
  {"text":"Vorlagen zeichnen ihre Grafik im gewählten Stil."},
  {"text":"**Acht neue Vorlagen**, vom Jump ’n’ Run bis zum Rhythmusspiel.","flags":["starters"]},
  {"text":"Füge fertige Mechaniken wie Punkte, Leben und Bildschirme hinzu.","flags":["mechanics"]},
  {"text":"Bewahre ein Projekt als Ordner neben deinen anderen Werkzeugen auf.","flags":["folder_projects"],"only":["mac","windows"]},
  {"text":"Lass einen KI-Assistenten dein Projekt lesen und ändern; jede Änderung lässt sich zurücknehmen.","flags":["mcp"],"only":["mac","windows"]}]},
 "es":{"title":"Plantillas para cada tipo de juego","alt":"Un nuevo juego de plataformas con su héroe en una cornisa.","lines":[
  {"text":"Los proyectos nuevos empiezan en la hoja de creación: nombre, plantilla, tamaño de pantalla y paleta."},
  {"text":"Las plantillas dibujan su propio arte en el estilo que elijas."},
  {"text":"**Ocho plantillas nuevas**, de plataformas a juegos de ritmo.","flags":["starters"]},
  {"text":"Añade mecánicas listas para usar, como puntos, vida y pantallas.","flags":["mechanics"]},
  {"text":"Guarda un proyecto como carpeta junto a tus otras herramientas.","flags":["folder_projects"],"only":["mac","windows"]},
  {"text":"Deja que un asistente de IA lea y cambie tu proyecto; cada cambio se puede deshacer.","flags":["mcp"],"only":["mac","windows"]}]},
 "ja":{"title":"どんなゲームにもスターターを","alt":"新しいプラットフォーマーのプロジェクト。主人公が崖の上に立っています。","lines":[
  {"text":"新しいプロジェクトは設定シートから始まります。名前、スターター、画面サイズ、パレットを選べます。"},
  {"text":"スターターは選んだスタイルで自分の絵を描きます。"},
  {"text":"**8つの新しいスターター**。プラットフォーマーからリズムゲームまで。","flags":["starters"]},
  {"text":"スコア、体力、画面など、できあがったメカニクスを追加できます。","flags":["mechanics"]},
  {"text":"プロジェクトをフォルダとして、ほかのツールのそばに置けます。","flags":["folder_projects"],"only":["mac","windows"]},
  {"text":"AIアシスタントがプロジェクトを読んで変更できます。変更はいつでも取り消せます。","flags":["mcp"],"only":["mac","windows"]}]},
 "ko":{"title":"모든 종류의 게임을 위한 스타터","alt":"주인공이 절벽 위에 서 있는 새 플랫포머 프로젝트.","lines":[
  {"text":"새 프로젝트는 설정 시트에서 시작합니다: 이름, 스타터, 화면 크기, 팔레트."},
  {"text":"스타터가 고른 스타일로 그림을 직접 그립니다."},
  {"text":"**새 스타터 8개**, 플랫포머부터 리듬 게임까지.","flags":["starters"]},
  {"text":"점수, 체력, 화면 같은 준비된 메커닉을 추가하세요.","flags":["mechanics"]},
  {"text":"프로젝트를 폴더로 두고 다른 도구와 함께 쓰세요.","flags":["folder_projects"],"only":["mac","windows"]},
  {"text":"AI 어시스턴트가 프로젝트를 읽고 바꿀 수 있으며, 모든 변경은 되돌릴 수 있습니다.","flags":["mcp"],"only":["mac","windows"]}]},
 "zh-Hans":{"title":"每种游戏都有起步模板","alt":"一个新的平台游戏项目，主角站在崖边。","lines":[
  {"text":"新项目从设置页开始：名称、起步模板、画面大小和调色板。"},
  {"text":"起步模板会按你选的风格自己画图。"},
  {"text":"**八个新的起步模板**，从平台游戏到节奏游戏。","flags":["starters"]},
  {"text":"添加现成的机制，比如分数、生命值和画面。","flags":["mechanics"]},
  {"text":"把项目保存为文件夹，和你的其他工具放在一起。","flags":["folder_projects"],"only":["mac","windows"]},
  {"text":"让 AI 助手读取和修改你的项目；每个修改都可以撤回。","flags":["mcp"],"only":["mac","windows"]}]}}},
)json";

// The release before.
constexpr const char* kPiece1 = R"json({"version":"26.7","notice":true,"still":"first-run",
 "help":["getting-started","tavlo-script","exporting#instant-share"],
 "locales":{
 "en":{"title":"Make a game in minutes","alt":"The editor with a small game running beside its code.","lines":[
  {"text":"Start from a **starter**: a small game that already runs."},
  {"text":"Write your game in **Tavlo Script**, a friendly part of Python."},
  {"text":"Press Run and watch each change while the game plays."},
  {"text":"Step back through the frames to see what happened and why."},
  {"text":"Draw sprites and tiles, and make sounds, without leaving the editor."},
  {"text":"Export your game, or share it with a link through *Instant Share*."}]},
 "fr":{"title":"Un jeu en quelques minutes","alt":"L’éditeur avec un petit jeu qui tourne à côté de son code.","lines":[
  {"text":"Partez d’un **modèle** : un petit jeu qui fonctionne déjà."},
  {"text":"Écrivez votre jeu en **Tavlo Script**, une partie accueillante de Python."},
  {"text":"Appuyez sur Exécuter et voyez chaque changement pendant que le jeu tourne."},
  {"text":"Remontez les images une à une pour voir ce qui s’est passé, et pourquoi."},
  {"text":"Dessinez sprites et tuiles, créez des sons, sans quitter l’éditeur."},
  {"text":"Exportez votre jeu, ou partagez-le par un lien avec *Partage instantané*."}]},
 "de":{"title":"Ein Spiel in wenigen Minuten","alt":"Der Editor mit einem kleinen laufenden Spiel neben seinem Code.","lines":[
  {"text":"Beginne mit einer **Vorlage**: einem kleinen Spiel, das schon läuft."},
  {"text":"Schreibe dein Spiel in **Tavlo Script**, einem freundlichen Teil von Python."},
  {"text":"Drücke Ausführen und sieh jede Änderung, während das Spiel läuft."},
  {"text":"Gehe Bild für Bild zurück und sieh, was geschah und warum."},
  {"text":"Zeichne Sprites und Kacheln und baue Klänge, ohne den Editor zu verlassen."},
  {"text":"Exportiere dein Spiel oder teile es per Link mit *Sofort teilen*."}]},
 "es":{"title":"Un juego en minutos","alt":"El editor con un juego pequeño en marcha junto a su código.","lines":[
  {"text":"Empieza con una **plantilla**: un juego pequeño que ya funciona."},
  {"text":"Escribe tu juego en **Tavlo Script**, una parte amable de Python."},
  {"text":"Pulsa Ejecutar y mira cada cambio mientras el juego sigue."},
  {"text":"Retrocede fotograma a fotograma para ver qué pasó y por qué."},
  {"text":"Dibuja sprites y casillas y crea sonidos sin salir del editor."},
  {"text":"Exporta tu juego o compártelo con un enlace mediante *Compartir al instante*."}]},
)json";

// This piece is not JSON by itself. It begins inside the "locales" object that kPiece1 leaves open
// after the Spanish texts, adds Japanese, Korean and Chinese to make the seven, and then closes
// the entry. Its last comma needs another entry after it. The line feed where two pieces meet
// falls between tokens and changes nothing. The lines here carry no flags or platforms, like those
// of the other four languages, so each locale shows the same six; a line added to one belongs in
// all seven.
constexpr const char* kPiece2 = R"json( "ja":{"title":"数分でゲームを作ろう","alt":"コードの横で小さなゲームが動いているエディタ。","lines":[
  {"text":"**スターター**から始めましょう。すでに動く小さなゲームです。"},
  {"text":"ゲームは **Tavlo Script** で書きます。Python のやさしい一部です。"},
  {"text":"実行を押すと、ゲームが動いたまま変更が見えます。"},
  {"text":"フレームをさかのぼって、何が起きたのか、なぜなのかを確かめられます。"},
  {"text":"スプライトやタイルを描き、音を作るのもエディタの中でできます。"},
  {"text":"ゲームを書き出すか、*インスタント共有*のリンクで共有できます。"}]},
 "ko":{"title":"몇 분 만에 게임 만들기","alt":"코드 옆에서 작은 게임이 실행 중인 편집기.","lines":[
  {"text":"**스타터**에서 시작하세요: 이미 돌아가는 작은 게임입니다."},
  {"text":"게임은 파이썬의 친근한 일부인 **Tavlo Script**로 씁니다."},
  {"text":"실행을 누르면 게임이 도는 동안 바뀐 내용이 바로 보입니다."},
  {"text":"프레임을 거슬러 올라가 무슨 일이 왜 일어났는지 보세요."},
  {"text":"편집기를 떠나지 않고 스프라이트와 타일을 그리고 소리를 만드세요."},
  {"text":"게임을 내보내거나 *즉시 공유* 링크로 나누세요."}]},
 "zh-Hans":{"title":"几分钟做出一个游戏","alt":"编辑器中，一个小游戏在代码旁运行。","lines":[
  {"text":"从**起步模板**开始：一个已经能运行的小游戏。"},
  {"text":"用 **Tavlo Script** 编写游戏，它是 Python 中友好的一部分。"},
  {"text":"按下运行，游戏进行时就能看到每个修改。"},
  {"text":"逐帧回看，弄清发生了什么以及原因。"},
  {"text":"不离开编辑器就能画精灵和图块、制作声音。"},
  {"text":"导出游戏，或通过*即时分享*的链接分享它。"}]}}},
)json";

// The fixes before this release, shown as "Fixes".
constexpr const char* kPiece3 = R"json({"version":"26.6.1","notice":false,"help":[],
 "locales":{
 "en":{"title":"Steadier projects","lines":[
  {"text":"Projects with many sprites open faster."},
  {"text":"Undo after a rename brings the old name back in every script."},
  {"text":"The on-screen keyboard no longer covers the console.","only":["ipad"]},
  {"text":"A project dropped on the Dock icon opens again.","only":["mac"]}]},
 "fr":{"title":"Des projets plus solides","lines":[
  {"text":"Les projets riches en sprites s’ouvrent plus vite."},
  {"text":"Annuler un renommage remet l’ancien nom dans chaque script."},
  {"text":"Le clavier à l’écran ne cache plus la console.","only":["ipad"]},
  {"text":"Un projet déposé sur l’icône du Dock s’ouvre de nouveau.","only":["mac"]}]},
 "de":{"title":"Verlässlichere Projekte","lines":[
  {"text":"Projekte mit vielen Sprites öffnen schneller."},
  {"text":"Rückgängig nach dem Umbenennen bringt den alten Namen in jedes Skript zurück."},
  {"text":"Die Bildschirmtastatur verdeckt die Konsole nicht mehr.","only":["ipad"]},
  {"text":"Ein auf das Dock-Symbol gezogenes Projekt öffnet sich wieder.","only":["mac"]}]},
 "es":{"title":"Proyectos más estables","lines":[
  {"text":"Los proyectos con muchos sprites se abren más rápido."},
  {"text":"Deshacer un cambio de nombre devuelve el nombre antiguo en cada script."},
  {"text":"El teclado en pantalla ya no tapa la consola.","only":["ipad"]},
  {"text":"Un proyecto soltado sobre el icono del Dock vuelve a abrirse.","only":["mac"]}]},
 "ja":{"title":"より安定したプロジェクト","lines":[
  {"text":"スプライトの多いプロジェクトが速く開きます。"},
  {"text":"名前の変更を取り消すと、すべてのスクリプトで元の名前に戻ります。"},
  {"text":"画面キーボードがコンソールを隠さなくなりました。","only":["ipad"]},
  {"text":"Dock のアイコンにドロップしたプロジェクトがまた開くようになりました。","only":["mac"]}]},
 "ko":{"title":"더 안정된 프로젝트","lines":[
  {"text":"스프라이트가 많은 프로젝트가 더 빨리 열립니다."},
  {"text":"이름 바꾸기를 취소하면 모든 스크립트에서 예전 이름으로 돌아옵니다."},
  {"text":"화면 키보드가 더 이상 콘솔을 가리지 않습니다.","only":["ipad"]},
  {"text":"Dock 아이콘에 끌어 놓은 프로젝트가 다시 열립니다.","only":["mac"]}]},
 "zh-Hans":{"title":"更稳定的项目","lines":[
  {"text":"精灵很多的项目打开得更快。"},
  {"text":"撤销重命名后，每个脚本中的旧名称都会恢复。"},
  {"text":"屏幕键盘不再挡住控制台。","only":["ipad"]},
  {"text":"拖到程序坞图标上的项目又能打开了。","only":["mac"]}]}}}]}
)json";

}  // namespace

// The order is the order of the text: kPiece0 opens the object and its entries, kPiece1 and
// kPiece2 share one release, and kPiece3 closes the list. Swapping two of them breaks the JSON. It
// also keeps the releases newest first, 26.8, 26.7 and 26.6.1. A new piece needs its place here
// and a higher kNewsPieceCount: with too small a count the array does not compile, but with too
// large a one the places left over are null pointers, and that compiles without an error.
const char* const kNewsPieces[kNewsPieceCount] = {kPiece0, kPiece1, kPiece2, kPiece3};

}  // namespace tvu::news
