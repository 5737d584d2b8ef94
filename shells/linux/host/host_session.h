// The host side of one project window: the project's game, the window root
// with the window's fonts, the autosave timer, the sound banks of the
// project's ".soundbank" files and the media part (microphone recorder and
// frame work), the per-project user defaults, and the actions the window root
// queues for the host. Held in a shared pointer; callbacks and timers hold it
// weakly. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/capi/tvu.h"
#include "shells/linux/host/access_node.h"
#include "shells/linux/host/archive_stamp.h"
#include "shells/linux/host/host_game.h"
#include "shells/linux/host/host_import.h"
#include "shells/linux/host/host_pasteboard.h"
#include "shells/linux/host/session_media.h"
#include "shells/linux/render/renderer.h"

namespace tavlo_render {
class FontSet;
}
namespace tavlo_http {
class Session;
}

namespace tavlo_host {

// The editor's view kinds the session tells apart.
inline constexpr std::int32_t kCodeView = TVU_VIEW_CODE;
inline constexpr std::int32_t kSpriteView = TVU_VIEW_SPRITE;
inline constexpr std::int32_t kTilemapView = TVU_VIEW_TILEMAP;
inline constexpr std::int32_t kFontView = TVU_VIEW_FONT;
inline constexpr std::int32_t kAudioView = TVU_VIEW_AUDIO;
inline constexpr std::int32_t kGuideView = TVU_VIEW_GUIDE;
// The pane kind of a code pane.
inline constexpr std::uint32_t kCodePaneKind = 2;
// The window's hint that a newer Tavlo made the project.
inline constexpr std::uint32_t kNewerHint = 2;
inline constexpr const char* kSettingsFile = "settings.tavloproj";
inline constexpr std::string_view kScript = ".py";

class HostFolderProject;
class MainLoop;
class UserDefaults;

// The platform the window root draws for: Linux is a desktop without a native menu bar.
inline constexpr std::uint32_t kDesktopPlatform = 1;
inline constexpr std::uint32_t kTouchPlatform = 2;
// Actions handled by one drain; the rest wait for the next.
inline constexpr int kMaxDrainedActions = 256;
// Project ids whose newer-version notice was seen, oldest first.
inline constexpr std::size_t kMaxNewerSeen = 200;
// How often the project window's timer ticks the autosave.
inline constexpr double kAutosaveTick = 0.25;
// The pauses before a failed write is tried again by itself: the first, and the longest it grows to.
inline constexpr double kFirstRetryPause = 5;
inline constexpr double kLongestRetryPause = 160;

class HostSession : public std::enable_shared_from_this<HostSession> {
 public:
  struct Pane {
    std::uint32_t index = 0;  // the slot in the window root's pane list
    TVUChromePane info{};
    TVUViewHandle* view = nullptr;
    std::uint32_t id() const { return info.id; }
    bool isCode() const { return info.view_kind == 1; }
  };
  // What a document view was last loaded from or synced to.
  struct Loaded {
    TVUViewHandle* view = nullptr;
    std::string name;
    std::string text;             // a code view's text
    std::uint32_t generation = 0; // a pixel view's document generation
    std::vector<std::uint8_t> source;
  };
  // What a code view was last handed of the rest of the project, so a module or
  // mechanic added or removed reaches its checking without reloading the view.
  struct Siblings {
    std::map<std::string, std::string> modules;  // module name to text
    std::optional<std::vector<std::uint8_t>> settings;
  };
  struct Bank {
    TVUSoundBank* bank = nullptr;
    std::uint32_t generation = 0;  // last stored in the game's files
  };
  // File name to new bytes; none for a file that was removed.
  using ChangeSet = std::map<std::string, std::optional<std::vector<std::uint8_t>>>;
  struct DeletedFile {
    std::string name;
    std::vector<std::uint8_t> data;
  };

  // One composition of the window: the window root's frame, every shown pane's
  // frame and the overlay last. The frames belong to the core until its next
  // frame call on the same handle: use them at once, never keep them.
  struct PaneFrame {
    Pane pane;
    const TVUFrame* frame = nullptr;
  };
  struct Composite {
    std::vector<tavlo_render::Renderer::Part> parts;
    const TVUFrame* chromeFrame = nullptr;
    std::vector<PaneFrame> paneFrames;
  };
  // Makes a renderer at a scale with the window's fonts; null when it cannot.
  using RendererMaker =
      std::function<std::unique_ptr<tavlo_render::Renderer>(double scale, std::shared_ptr<tavlo_render::FontSet> fonts)>;

  static constexpr const char* kWorkspacesKey = "tavlo.workspaces";
  static constexpr const char* kNewerSeenKey = "tavlo.newerSeen";

  // A session of the archive's project; none when the core refuses the bytes
  // (or they reach 4 GiB) or the window's fonts are not installed.
  static std::shared_ptr<HostSession> create(std::span<const std::uint8_t> archive, std::optional<std::string> url,
                                             std::string title, UserDefaults* defaults, MainLoop& loop,
                                             std::uint32_t platform = kDesktopPlatform);
  // Stops the recorder, then takes down the window root, the autosave timer,
  // the banks, the fonts and last the game; writes nothing.
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  TVUGame* game() const { return host_->game(); }
  HostGame& host() const { return *host_; }
  // The loop the session's timers and posted work run on.
  MainLoop& loop() const { return loop_; }
  TVUChrome* chrome() const { return chrome_; }
  TVUAutosave* autosave() const { return autosave_; }
  std::uint32_t platform() const { return platform_; }
  const std::string& projectId() const { return projectId_; }
  const std::string& mainScript() const { return mainScript_; }
  const std::string& sceneSize() const { return sceneSize_; }
  bool edited() const { return edited_; }
  void setEdited(bool edited);

  const std::vector<Pane>& readPanes();
  std::optional<Pane> focusedPane() const;
  static bool isPixel(const Pane& pane) { return pane.info.view_kind == 7 || pane.info.view_kind == 8; }
  void setFile(const std::string& name, std::span<const std::uint8_t> bytes);
  // Gives a project whose settings hold no "meta"."projectID" a new one, as an
  // edit saved with the project, so every export of it names its saves alike.
  void giveProjectId();
  std::optional<std::vector<std::uint8_t>> fileBytes(const std::string& name) const { return host_->file(name); }
  std::optional<std::vector<std::uint8_t>> archive();
  void perform(const std::string& command);
  void adopt(const std::vector<std::string>& names, const std::string& open);
  TVUSoundBank* soundBank(TVUViewHandle* view) const;
  void updateTitle();
  std::string placeLine() const;
  // Takes the main script's name and the scene size from a parsed settings file.
  void readSettings(const tvu::sound::Json& settings);
  static bool write(std::span<const std::uint8_t> bytes, const std::string& path);
  std::string layoutKey() const { return "tavlo.layout." + projectId_; }
  std::string guideKey() const { return "tavlo.guide." + projectId_; }
  bool newerSeen() const;
  void markNewerSeen();

  // Carries out the actions the window root queued for the host.
  void drain();

  // Frames of the window root, the shown panes and the overlay, each with its
  // own renderer, every y moved down by `top`; none without a window-root
  // frame or its renderer.
  std::optional<Composite> compose(double time, float top);
  // Whether anything on screen needs a new frame at `at`.
  bool needsFrame(double at);
  void setScale(double value);
  // The system's text metrics changed: every renderer and every view measure again.
  void textChanged();
  // The renderer of a pane view (the chrome renderer for none); null when it cannot be made.
  tavlo_render::Renderer* paneRenderer(TVUViewHandle* view);
  // A renderer from the maker, else on `device`; null when it cannot be made.
  std::unique_ptr<tavlo_render::Renderer> newRenderer();
  // Forgets the renderers of views no longer among `panes`.
  void dropLeftRenderers();
  // Every renderer of the window: the chrome's, the overlay's, then the panes'.
  std::vector<tavlo_render::Renderer*> windowRenderers() const;
  const std::shared_ptr<tavlo_render::FontSet>& fonts() const { return fonts_; }

  // The window as one accessibility tree, each pane's nodes under its content area.
  AccessNode::Tree accessTree();
  // Performs an action on a node in the view it came from, then drains.
  bool accessDo(const AccessNode& node, std::uint32_t action);

  // Copies every document that changed since the last pass into the game's
  // files as whole files with their side files: the focused code pane when
  // the person typed, pictures, tilemaps and fonts whose generation moved and
  // that no gesture holds, sound banks, and guide progress into the defaults.
  void syncEdits();
  // The same, but every code pane whose text differs from its record is
  // stored, focused or not, typed or not: for writing the project out.
  void syncAllEdits();
  // Makes every pane show what the game's files hold, loading afresh only
  // where a file really changed; `check` also reloads a code view whose text
  // left its record.
  void reconcile(bool check);
  // Hands the files the window root deleted to `onDeleted` and empties the core's list.
  void takeDeleted();

  // The game's file names in file-map order.
  std::vector<std::string> fileNames() const;
  // A file's bytes as UTF-8 text, invalid sequences replaced; none when the game has no such file.
  std::optional<std::string> fileText(const std::string& name) const;
  // The project file a tab or module name means; the name plus ".py" when none matches.
  std::string resolve(const std::string& name) const;

  // Side files of sprites and fonts.
  static std::string metaName(const std::string& picture);
  static std::string fontBase(const std::string& font);
  std::string fontExtension(const std::string& font) const;
  void loadPicture(TVUViewHandle* view, bool sprite, const std::string& name, bool replace);
  std::vector<std::uint8_t> pictureSource(const std::string& name, bool sprite) const;
  void loadFont(TVUViewHandle* view, const std::string& name, bool replace);
  std::vector<std::uint8_t> fontSource(const std::string& name) const;
  // Each pane id of the layout with the name of its shown tab (empty without tabs).
  std::map<std::uint32_t, std::string> paneTabs() const;
  // A code view's sibling modules (the other top-level scripts) and the project settings.
  void setSiblings(TVUViewHandle* view, const std::string& name);
  // A module just stored from one pane, handed at once to the code panes of the other modules.
  void shareModule(const std::string& name);
  // The session's bank of a ".soundbank" file, made on first use; one per name.
  TVUSoundBank* openBank(const std::string& name);
  // A picture the person chose in place of a sprite's; whether it reached the view.
  bool replacePicture(TVUViewHandle* view, const std::string& name, std::span<const std::uint8_t> bytes);

  // Labels each code pane whose lines the assistant's last change marked
  // ("Changed by NAME · N lines"), else a pane whose file was deleted on disk,
  // and forgets the author once no line is marked.
  void followChangedLines();
  // The project's top-level files as the game holds them, for the assistant.
  std::map<std::string, std::vector<std::uint8_t>> ownFiles() const;
  // A code view's text, invalid UTF-8 replaced.
  static std::string viewText(TVUViewHandle* view);

  // Where the project lives: 0 never saved, 1 an archive, 2 a folder.
  std::uint32_t projectKind() const { return !url ? 0 : folder != nullptr ? 2 : 1; }
  // What the Save command has to do: 0 nothing, 1 ask for a place, 2 write now.
  int saveCommand();
  // Writes the project as an archive to `path`: 0, or the errno of the failed
  // write (EIO when no archive could be made); the edits then stay pending. A
  // folder project becomes an archive project only once the archive is written.
  int save(const std::string& path);
  // The project now lives at `path` (written there some other way): nothing is pending.
  void saved(const std::string& path, const std::optional<std::string>& newTitle);

  // Saving and autosave. The window's timer ticks every kAutosaveTick: edits
  // reach the game's files unless a picture gesture is under way, and the
  // project is written once the timer says so. `flush` writes at once what is
  // pending; false when it could not. A failed write calls `onWriteFailed`
  // with `writeError` set; autosave then tries again by itself after
  // kFirstRetryPause, each pause twice the last up to kLongestRetryPause, and
  // sooner for edits made since, on the usual schedule.
  void autosaveTick(double at);
  bool flush();
  bool writeNow(double at);
  // The errno of the last failed write (EIO when it left none); 0 since a write succeeded.
  int writeError() const { return writeError_; }
  // What the session holds is not written yet (a version kept while its file
  // could not be written, opened again): autosave writes it as it would an edit.
  void markUnwritten() { noteEdit(); }
  // Such a version goes to its place only once the person saves: while writes
  // are held, every write fails at once with ECANCELED, writing nothing, and
  // `onWriteFailed` hears it, so that the window keeps what changes meanwhile.
  bool writesHeld = false;

  // An archive project with a file saves in the background once the shell
  // gives `backgroundWrite`: autosave then takes a snapshot of the archive on
  // this thread and writes it on another while the window goes on answering;
  // an edit made meanwhile is written by the next save. The shell is asked
  // first, on this thread, whether the plain case holds (`go`) and what the
  // file is known to hold. Anything else (no go, a write that fails or finds
  // the file written by another program meanwhile) is done at once through
  // `writer`, as without it. `onWrittenInBackground` hears the stamp of each
  // background write that succeeded. Flush, Save As and closing wait for the
  // write under way first.
  struct BackgroundGo {
    bool go = false;
    std::optional<ArchiveStamp> known;
  };
  std::function<BackgroundGo(const std::string& path)> backgroundWrite;
  std::function<void(const ArchiveStamp& written)> onWrittenInBackground;
  bool writingInBackground() const { return background_ != nullptr; }

  // Folder projects: a session on the folder's files; none when the folder is
  // no project or its files cannot be made a game. `dataHome` holds the Trash.
  static std::shared_ptr<HostSession> open(const std::string& folder, UserDefaults* defaults, MainLoop& loop,
                                           bool watch, const std::string& dataHome,
                                           std::uint32_t platform = kDesktopPlatform);
  // Makes the session a folder project (watched or not), or an archive project again with none.
  // A project that becomes a folder project keeps only what a folder holds.
  void attach(std::unique_ptr<HostFolderProject> project, bool watch);
  // Takes in what other programs changed in the folder; the names held
  // because they changed on both sides, in name order.
  std::vector<std::string> takeOutsideChanges();
  // The files a folder write stores: top-level, no leading ".", the settings stamped.
  std::map<std::string, std::vector<std::uint8_t>> contentFiles() const;
  // The files of the project no folder can hold (side files, files in
  // folders), in name order. A folder attached to the session leaves none in
  // it, so one there since is an edit a folder write cannot store: while any
  // is, the write fails with EINVAL.
  std::vector<std::string> filesNoFolderHolds() const;
  std::optional<std::vector<std::uint8_t>> writtenBytes(const std::string& name) const;
  // Brings the game (with `intoGame`), the open editors, banks and settings up
  // to date with changed files, keeping each editor's undo where it can.
  void takeIn(const ChangeSet& files, bool intoGame, const std::string& author);
  // The person's answer for every held file not yet answered: keep the
  // editor's versions, or use the folder's.
  void resolveHeld(bool keepMine);
  // The version of this folder project kept aside while its files could not
  // be written (`base`: the folder's known digest then): the game and the
  // panes take its files as edits not yet written. Where the folder changed
  // since, each file that differs is held for the person; their names.
  std::vector<std::string> takeKeptVersion(const std::map<std::string, std::vector<std::uint8_t>>& kept,
                                           const std::string& base);
  // Files other programs deleted from the folder while a tab showed them (and
  // the settings file, without which there is no project): the bytes the game
  // kept for them. They stay in the game, marked in their panes, until the
  // person closes the tab, or edits them and so writes them back.
  const std::map<std::string, std::vector<std::uint8_t>>& keptDeleted() const { return keptDeleted_; }
  // The assistant's changes, already in the game: one undoable replacement per
  // pane, changed lines marked by `author` (none when empty), an unsaved edit.
  void takeInFromAI(const ChangeSet& files, const std::string& author);

  // --- Edit commands for panes, imports, settings and notices.
  struct CommandState {
    bool enabled = false;
    bool checked = false;
  };
  // Carries out an edit command in the pane it is aimed at; false when the caller is to handle it.
  bool paneCommand(const std::string& id, const std::optional<Pane>& pane, HostPasteboard& board);
  CommandState commandState(const std::string& id, HostPasteboard& board);
  // Syncs, imports the files into the game as one undoable step, then drains.
  HostImport::Result importFiles(const std::vector<HostImport::File>& files);
  bool importFont(TVUViewHandle* view, const std::string& name, std::span<const std::uint8_t> data);
  // A sound file added to the bank of a sound pane; false for a view without a bank or a file it cannot read.
  bool importSound(TVUViewHandle* view, const std::string& name, std::span<const std::uint8_t> data);
  // Top-level scripts, sorted by code point.
  std::vector<std::string> scriptNames() const;
  // Stores changed settings bytes, adds the packs they link and follows them in the panes.
  void setSettings(std::span<const std::uint8_t> bytes);
  void downloadPack(const std::string& id);
  void packsInstalled();
  std::optional<std::string> newerTavlo() const;
  // Shows the newer-version hint unless it was seen for this project; whether it was shown.
  bool showNewerNotice();
  void goTo(const std::string& module, std::uint32_t line, std::uint32_t column);
  void open(const std::string& asset);
  // Moves the focus on, at most 16 times, until it reaches the pane.
  void focus(const Pane& pane);
  // Pack downloads run on this session; the process's shared one when none.
  tavlo_http::Session* packSession = nullptr;

  // --- The publish sheet's cover: syncs, starts the game with "run.run" when it
  // is stopped, then every kCoverTick (calling `tick` first) screenshots its
  // first drawn frame and makes that the project's "cover.png". `done` runs
  // once: true when the cover was stored, false when the game refused it, the
  // session went or no new screenshot came within `seconds`. Pictures come from
  // `painter`, by default the shared game painter, made once a capture waits.
  static constexpr double kCoverTick = 0.03;
  void publishCover(double seconds, std::function<void()> tick, std::function<void(bool made)> done,
                    std::optional<const HostPainter*> painter = std::nullopt);

  // Answers a pane's microphone request; the frame work of the media part.
  void answerRecord(TVUViewHandle* view, const std::string& name) { media.answerRecord(view, name); }
  bool previewWork() { return media.previewWork(); }

  std::optional<std::string> url;
  // The archive as it was read to open this session, set by whoever opened
  // it: the window's change check starts from these very bytes.
  std::optional<ArchiveStamp> opened;
  std::string title;
  bool typed = false;
  std::string commandText;  // the command's text while onCommand runs
  std::function<bool(std::span<const std::uint8_t>)> writer;
  std::function<void()> onWriteFailed;
  std::function<void(const std::string& command, const std::optional<Pane>& pane)> onCommand;
  std::function<void()> onHintDone;
  std::function<void()> onUpdateTavlo;
  std::function<void(const std::string& link)> onOpenURL;
  std::function<void(bool edited)> onEdited;
  std::function<void(const std::vector<DeletedFile>&)> onDeleted;
  std::function<void(const std::vector<std::string>& held)> onOutsideConflict;
  std::function<void()> onOutsideChange;
  // The window controls the window root draws on Linux: 6 minimise, 7 zoom, 8 close.
  std::function<void(std::uint32_t kind)> onWindowAction;
  std::function<double()> now;  // the main loop's clock unless replaced
  HostSessionMedia media;
  std::map<TVUViewHandle*, Loaded> loaded;
  std::map<TVUViewHandle*, Siblings> siblingsGiven;
  std::map<std::string, Bank> banks;
  std::map<TVUViewHandle*, std::string> guides;
  std::map<TVUViewHandle*, std::string> markedBy;  // the author whose change marked a code view's lines
  std::map<std::uint32_t, std::string> chips;       // by pane id: the chip last handed over
  std::vector<Pane> panes;
  double scale = 2.0;
  // The window system's device that renderers are made on; the maker may be replaced.
  tavlo_gpu::Device* device = nullptr;
  RendererMaker makeRenderer;
  std::unique_ptr<tavlo_render::Renderer> chromeRenderer;
  std::unique_ptr<tavlo_render::Renderer> topRenderer;
  std::map<TVUViewHandle*, std::unique_ptr<tavlo_render::Renderer>> renderers;
  std::map<TVUViewHandle*, std::uint32_t> rendererInstances;
  UserDefaults* const defaults;
  std::unique_ptr<HostFolderProject> folder;
  bool packsObserved = false;

 private:
  HostSession(UserDefaults* defaults, MainLoop& loop);
  void noteEdit();
  void syncCode(const Pane& pane, const std::string& text);
  void syncDocuments();
  void reconcileCode(const Pane& pane, const std::string& tab, bool check);
  void reconcilePicture(const Pane& pane, const std::string& tab);
  void reconcileFont(const Pane& pane, const std::string& tab);
  void reconcileSound(const Pane& pane, const std::string& tab);
  void reconcileAudio(const Pane& pane, const std::string& tab);
  void reconcileGuide(const Pane& pane);
  std::vector<std::uint8_t> fileOrEmpty(const std::string& name) const;
  bool writeFolder(double at);
  // A write of `generation` that failed at `at` (errno set): said, and tried again later.
  bool writeFailed(std::uint32_t generation, double at);
  // Files renamed outside: a name gone from the folder whose agreed bytes came
  // back under a name the project lacks. The game, the tabs and the editors
  // follow; both names leave `changes`. Whether any did.
  bool followRenames(ChangeSet& changes);
  // Whether a tab of the window shows the file (a code pane without tabs shows the main script).
  bool shownInATab(const std::string& name) const;
  // Drops kept files whose tabs were closed, and marks the panes that show one.
  void followKeptDeleted();
  // Takes what a folder cannot hold out of the game and closes its tabs, so
  // the window shows what the folder holds.
  void dropWhatNoFolderHolds();
  std::string keptDeletedChip(const Pane& pane) const;
  // The assistant's note on a pane's marked lines, or empty.
  std::string changedLinesChip(const Pane& pane) const;
  // Hands each pane its chip where it changed: the assistant's note while its
  // marks last, else the deletion's.
  void showChips();
  // Starts autosave's write in the background; false when it is not for the background.
  bool startBackgroundWrite();
  // Waits for the background write under way, if any, and takes in its
  // result; false when it wrote nothing, which is then for `writer` to settle.
  bool finishBackgroundWrite();
  struct BackgroundSave;
  void storeDefault(const std::string& key, int (*read)(TVUChrome*, char*, std::uint32_t));

  std::shared_ptr<tavlo_render::FontSet> fonts_;
  TVUChrome* chrome_ = nullptr;
  std::unique_ptr<HostGame> host_;
  std::uint32_t platform_ = kDesktopPlatform;
  std::string projectId_;
  std::string mainScript_ = "main.py";
  std::string sceneSize_ = "320 \u00D7 180";
  bool edited_ = false;
  void clearWriteFailure();
  // Takes the failure's errno and puts the next try off by a pause twice the last.
  void noteWriteFailure(double at);

  int writeError_ = 0;
  double retryPause_ = 0;            // the pause before the last failed write's next try; 0 while writes succeed
  double retryAt_ = 0;               // when a failed write is tried again without an edit
  bool editedSinceFailure_ = false;  // an edit came after the last failed write
  std::map<std::string, std::vector<std::uint8_t>> keptDeleted_;
  TVUAutosave* autosave_ = nullptr;
  std::shared_ptr<BackgroundSave> background_;  // the background write under way; none between writes
  std::uint64_t backgroundSaves_ = 0;           // background writes started, each one's number
  MainLoop& loop_;
};

// Whether a link is one to hand on: a scheme (a letter, then letters, digits,
// "+", "-", "."), ":", and no white space or control character anywhere.
bool isAbsoluteLink(std::string_view text);

}  // namespace tavlo_host
