// A real MCP client, the protocol's own SDK, drives Tavlo's assistant tool
// server end to end. Test-only: run by CTest from the build folder, where the
// test command installed the SDK with `npm ci`.
//
//   node mcp-e2e.mjs stdio SERVE PROJECT OUT.tavlo PROJECT_TOOL SNIPPETS.json HELP_DIR
//     starts `SERVE --stdio PROJECT --snippets SNIPPETS.json --help HELP_DIR`
//     through the SDK's stdio transport, lists the tools (32), pings, searches
//     the docs and reads a snippet; then again with `--save OUT.tavlo`, where
//     the list holds 33 and ends with save, reads main.py, writes it back with
//     a line more and reads it again, makes a sprite and sets the title;
//     `PROJECT_TOOL files OUT.tavlo` then lists the written size and the
//     sprite's two files; a run captures frame 30 of the game, a picture drawn
//     by the real game painter, which must decode and show more than one colour.
//
//   node mcp-e2e.mjs http SERVE PROJECT SCRATCH PROJECT_TOOL
//     packs PROJECT into an archive in SCRATCH and starts `SERVE --live --allow
//     tavlo-e2e --save ARCHIVE` with HOME and the XDG folders in SCRATCH; reads
//     the port from the application folder's endpoint file and the token from
//     the secret store, connects through the SDK's streamable HTTP transport,
//     lists the live tools, works in the project (list_projects, read_project,
//     write_file, a run with a captured frame), has the server draw the
//     window into a picture and undo the change while connected, ends the
//     session and checks that the ended session is refused and the saved
//     archive holds the original text again.
//
//   node mcp-e2e.mjs relay RELAY SERVE PROJECT SCRATCH PROJECT_TOOL
//     starts `RELAY --mcp` (the application's relay) through the SDK's stdio
//     transport with HOME and the XDG folders in SCRATCH: with no server it
//     initializes and lists the tools and a tool call says Tavlo isn't
//     reachable; then against `SERVE --live` it works in the project, and the
//     next calls still succeed after the server restarted on another port and
//     after a new token, the server's log showing the replayed initialize.
//
//   node mcp-e2e.mjs home TAVLO SCRATCH DISPLAY
//     starts `TAVLO` alone on DISPLAY (a launch after the first, so only the
//     home window opens) with its assistant server on, and through `TAVLO
//     --mcp` searches the manual and the reference and reads a page of each.
//
//   node mcp-e2e.mjs french TAVLO SCRATCH DISPLAY
//     the same start with French saved as the language: through `TAVLO --mcp`
//     a search for "saut" finds the French physics page, read in French.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import readline from "node:readline";
import { inflateSync } from "node:zlib";

let sdk;
try {
  sdk = {
    ...(await import("@modelcontextprotocol/sdk/client/index.js")),
    ...(await import("@modelcontextprotocol/sdk/client/stdio.js")),
    ...(await import("@modelcontextprotocol/sdk/client/streamableHttp.js")),
  };
} catch (error) {
  console.error(`mcp-e2e: the MCP SDK is not installed next to this script (./dev test runs npm ci): ${error.message}`);
  process.exit(1);
}

// Connects a client to the server that `args` start; the environment goes
// over whole, since the transport would otherwise pass only a few variables
// (and the sanitizers' and GL driver's settings would be lost).
async function connect(serve, args) {
  const transport = new sdk.StdioClientTransport({ command: serve, args, env: { ...process.env }, stderr: "inherit" });
  const client = new sdk.Client({ name: "tavlo-e2e", version: "1.0.0" });
  await client.connect(transport);
  return client;
}

// The pixels of an 8-bit RGB or RGBA PNG: {width, height, channels, rows}.
function decodePng(bytes) {
  assert.equal(bytes.subarray(1, 4).toString("latin1"), "PNG");
  let at = 8;
  let header;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.subarray(at + 4, at + 8).toString("latin1");
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") header = body;
    if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const width = header.readUInt32BE(0);
  const height = header.readUInt32BE(4);
  assert.equal(header[8], 8, "bit depth");
  const channels = { 2: 3, 6: 4 }[header[9]];
  assert.ok(channels, `colour type ${header[9]}`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? row[x - channels] : 0;
      const b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
        : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predictor = [0, a, b, (a + b) >> 1, paeth][filter];
      assert.notEqual(predictor, undefined, `filter ${filter}`);
      row[x] = (row[x] + predictor) & 0xff;
    }
    rows.push(row);
    previous = row;
  }
  return { width, height, channels, rows };
}

// A tool's answer, which every tool of the server gives as structured content.
async function callTool(client, name, args) {
  const result = await client.callTool({ name, arguments: args });
  assert.deepEqual(JSON.parse(result.content[0].text), result.structuredContent, name);
  return result;
}

async function stdio([serve, project, saved, projectTool, snippets, help]) {
  assert.ok(serve && project && saved && projectTool && snippets && help,
    "usage: node mcp-e2e.mjs stdio SERVE PROJECT OUT.tavlo PROJECT_TOOL SNIPPETS.json HELP_DIR");
  const client = await connect(serve, ["--stdio", project, "--snippets", snippets, "--help", help]);
  assert.deepEqual(client.getServerVersion(), { name: "tavlo", version: "26.8" });
  assert.match(client.getInstructions() ?? "", /^Tavlo makes games in Tavlo Script/);
  const { tools } = await client.listTools();
  assert.equal(tools.length, 32);
  assert.equal(tools[0].name, "read_project");
  assert.ok(!tools.some((tool) => tool.name === "save"), "save is offered only with a save hook");
  for (const tool of tools) {
    assert.equal(tool.inputSchema.type, "object", tool.name);
    assert.equal(tool.inputSchema.additionalProperties, false, tool.name);
  }
  assert.deepEqual(await client.ping(), {});
  const found = await callTool(client, "search", { query: "keyboard pressed" });
  assert.equal(found.isError, false, JSON.stringify(found.structuredContent));
  assert.equal(found.content[0].type, "text");
  const slugs = found.structuredContent.results.map((result) => result.slug ?? result.id);
  assert.ok(slugs.includes("reference/tavlo/input/keyboard"), JSON.stringify(slugs));
  assert.ok(slugs.includes("keys"), JSON.stringify(slugs));
  const hello = (await callTool(client, "snippet", { id: "hello" })).structuredContent;
  assert.equal(hello.source, 'def start():\n    print("hello")\n');
  assert.deepEqual(hello.shows, ["reference/tavlo/input/keyboard"]);
  const unknown = await callTool(client, "snippet", { id: "nope" });
  assert.equal(unknown.isError, true);
  assert.deepEqual(unknown.structuredContent, { refused: "no snippet nope", fix: "snippet {} lists them" });
  await assert.rejects(client.callTool({ name: "save", arguments: {} }), /no such tool: save/);
  await client.close();
  console.log(`stdio: ${tools.length} tools, ping answered, ${slugs.length} search results, snippet hello read`);

  const saving = await connect(serve, ["--stdio", project, "--save", saved]);
  const withSave = (await saving.listTools()).tools;
  assert.equal(withSave.length, 33);
  assert.equal(withSave[0].name, "read_project");
  assert.equal(withSave.at(-1).name, "save");

  const read = (await callTool(saving, "read_file", { file: "main.py" })).structuredContent;
  assert.equal(read.kind, "script");
  assert.match(read.text, /^    1\| /);
  const original = read.text.split("\n").slice(0, -1).map((line) => line.slice(7)).join("\n");
  const text = original.replace(/\n?$/, "\n") + "# written by the end-to-end client\n";
  const written = await callTool(saving, "write_file", { file: "main.py", version: read.version, text });
  assert.equal(written.isError, false, JSON.stringify(written.structuredContent));
  assert.equal(written.structuredContent.changed, true);
  const again = (await callTool(saving, "read_file", { file: "main.py" })).structuredContent;
  assert.equal(again.version, written.structuredContent.version);
  assert.equal(again.bytes, Buffer.byteLength(text));
  assert.match(again.text, /\| # written by the end-to-end client\n/);

  const made = await callTool(saving, "create_file", { kind: "sprite", name: "coin", width: 16, height: 16 });
  assert.equal(made.isError, false, JSON.stringify(made.structuredContent));
  assert.deepEqual(made.structuredContent.files, ["coin.png", "coin.meta.json"]);
  const titled = await callTool(saving, "set_project_setting", { key: "title", value: "Arena, by the client" });
  assert.equal(titled.isError, false, JSON.stringify(titled.structuredContent));
  assert.equal(titled.structuredContent.changed, true);
  assert.equal(titled.structuredContent.value, "Arena, by the client");

  // A run has ten seconds of wall time; a sanitizer build on a busy machine can take
  // most of that for 90 frames, and the picture needs only one.
  const ran = await callTool(saving, "run", { frames: 30, capture: [30] });
  assert.equal(ran.structuredContent.ok, true, JSON.stringify(ran.structuredContent));
  assert.deepEqual(ran.structuredContent.captures,
    [{ frame: 30, source: "run", width: 640, height: 360, image: 1 }]);
  assert.equal(ran.content.length, 2);
  assert.equal(ran.content[1].type, "image");
  assert.equal(ran.content[1].mimeType, "image/png");
  const picture = decodePng(Buffer.from(ran.content[1].data, "base64"));
  assert.equal(picture.width, 640);
  assert.equal(picture.height, 360);
  const colours = new Set();
  for (const row of picture.rows) {
    for (let x = 0; x < row.length; x += picture.channels) colours.add(row.readUIntBE(x, 3));
  }
  assert.ok(colours.size > 1, "the picture is one flat colour");
  await saving.close();
  console.log(`stdio --save: ${withSave.length} tools, main.py written, frame 90 drawn in ${colours.size} colours`);

  const listed = execFileSync(projectTool, ["files", saved], { encoding: "utf8" });
  const lines = listed.split("\n");
  assert.ok(lines.includes(`${Buffer.byteLength(text)} main.py`), listed);
  for (const name of ["coin.png", "coin.meta.json"]) {
    assert.ok(lines.some((line) => line.endsWith(` ${name}`)), `${name} is not in ${listed}`);
  }
  console.log(`files: main.py is ${Buffer.byteLength(text)} bytes in ${saved}, beside coin.png and coin.meta.json`);
}

const documentationTools = ["rules", "search", "read_doc", "snippet"];
const liveModeEnd = "open_project asks the person to open one.";

async function http([serve, project, scratch, projectTool]) {
  assert.ok(serve && project && scratch && projectTool,
    "usage: node mcp-e2e.mjs http SERVE PROJECT SCRATCH PROJECT_TOOL");
  fs.rmSync(scratch, { recursive: true, force: true });
  fs.mkdirSync(scratch, { recursive: true });
  const archive = path.join(scratch, "Arena.tavlo");
  execFileSync(projectTool, ["archive", project, archive]);
  const app = path.join(scratch, "app");
  const env = {
    ...process.env, HOME: path.join(scratch, "home"), XDG_DATA_HOME: path.join(scratch, "data"),
    XDG_CONFIG_HOME: path.join(scratch, "config"),
  };
  const pictures = path.join(scratch, "pictures");
  fs.mkdirSync(pictures);
  const server = spawn(serve, ["--live", "--folder", app, "--allow", "tavlo-e2e", "--pictures", pictures, "--save",
    archive], { env, stdio: ["pipe", "pipe", "inherit"] });
  const exited = new Promise((resolve) => server.on("exit", (code) => resolve(code)));
  try {
    const lines = readline.createInterface({ input: server.stdout });
    const waitLine = () => Promise.race([
      new Promise((resolve) => lines.once("line", resolve)),
      exited.then((code) => `(the server ended with ${code})`),
    ]);
    const first = await waitLine();
    assert.match(first, /^listening on http:\/\/127\.0\.0\.1:\d+\/mcp$/);
    const endpoint = JSON.parse(fs.readFileSync(path.join(app, "mcp-endpoint.json"), "utf8"));
    assert.equal(endpoint.token, undefined, "the token is kept in the secret store, not the endpoint file");
    const store = JSON.parse(fs.readFileSync(path.join(scratch, "data", "Tavlo", "Secrets", "store.json"), "utf8"));
    const token = store["TavloShell.direct.mcp-token"][fs.realpathSync(app)];
    assert.match(token, /^[0-9a-f]{64}$/);
    const url = `http://127.0.0.1:${endpoint.port}/mcp`;
    assert.equal(first, `listening on ${url}`);

    const transport = new sdk.StreamableHTTPClientTransport(new URL(url),
      { requestInit: { headers: { Authorization: `Bearer ${token}` } } });
    const client = new sdk.Client({ name: "tavlo-e2e", version: "1.0.0" });
    await client.connect(transport);
    assert.ok(["2025-06-18", "2025-03-26", "2024-11-05"].includes(transport.protocolVersion),
      `protocol version ${transport.protocolVersion}`);
    assert.ok((client.getInstructions() ?? "").endsWith(liveModeEnd), "the instructions end with the live mode");

    const { tools } = await client.listTools();
    assert.equal(tools.length, 34);
    assert.deepEqual(tools.slice(0, 2).map((tool) => tool.name), ["list_projects", "open_project"]);
    for (const tool of tools.slice(2)) {
      const project = tool.inputSchema.properties?.project;
      if (documentationTools.includes(tool.name)) {
        assert.equal(project, undefined, tool.name);
      } else {
        assert.equal(project?.type, "string", tool.name);
      }
    }

    const listed = (await client.callTool({ name: "list_projects", arguments: {} })).structuredContent;
    assert.equal(listed.projects[0].front, true);
    assert.equal(listed.projects[0].name, "Arena");
    const readProject = await client.callTool({ name: "read_project", arguments: {} });
    assert.match(readProject.content[0].text, /^Project: Arena \(id /);

    const read = JSON.parse((await client.callTool({ name: "read_file", arguments: { file: "main.py" } })).content[1].text);
    const original = read.text.split("\n").slice(0, -1).map((line) => line.slice(7)).join("\n");
    const text = original.replace(/\n?$/, "\n") + "# written over HTTP\n";
    const written = await client.callTool({ name: "write_file", arguments: { file: "main.py", version: read.version, text } });
    assert.equal(written.isError, false, written.content.map((item) => item.text).join(" "));
    const again = JSON.parse((await client.callTool({ name: "read_file", arguments: { file: "main.py" } })).content[1].text);
    assert.match(again.text, /\| # written over HTTP\n/);

    const ran = await client.callTool({ name: "run", arguments: { frames: 30, capture: [30] } });
    assert.ok(ran.content.some((item) => item.type === "image" && item.mimeType === "image/png"),
      JSON.stringify(ran.content.map((item) => item.type)));

    // The window as the person sees it while the client is connected, then the application's Undo.
    server.stdin.write("picture 0\n");
    const pictureFile = path.join(pictures, "0.png");
    assert.equal(await waitLine(), `picture 0: ${pictureFile}`);
    const picture = decodePng(fs.readFileSync(pictureFile));
    assert.deepEqual([picture.width, picture.height], [1280, 800]);
    server.stdin.write("undo 0\n");
    assert.equal(await waitLine(), "undo 0: done");
    const undone = JSON.parse((await client.callTool({ name: "read_file", arguments: { file: "main.py" } })).content[1].text);
    assert.equal(undone.text, read.text, "Undo took the client's change back");

    const session = transport.sessionId;
    await transport.terminateSession();
    const after = await fetch(url, {
      method: "POST",
      headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json",
        Accept: "application/json, text/event-stream", "Mcp-Session-Id": session },
      body: JSON.stringify({ jsonrpc: "2.0", id: 9, method: "tools/list" }),
    });
    assert.equal(after.status, 404);
    assert.match(await after.text(), /This session has ended: initialize again\./);
    await client.close();
    console.log(`http: ${tools.length} tools, main.py written, a frame captured, the window drawn into ${pictureFile}, `
      + "the change undone, the ended session refused");

    server.stdin.end();
    assert.equal(await exited, 0);
    const files = execFileSync(projectTool, ["files", archive], { encoding: "utf8" });
    const originalBytes = fs.statSync(path.join(project, "main.py")).size;
    assert.ok(files.split("\n").includes(`${originalBytes} main.py`), files);
    console.log(`http: the saved archive's main.py is the original text again (${originalBytes} bytes)`);
  } finally {
    if (server.exitCode === null) server.kill();
  }
}

// The live server in the scratch folder's environment; resolves once it listens.
async function startLive(serve, archive, env, app) {
  const server = spawn(serve, ["--live", "--folder", app, "--allow", "tavlo-e2e", archive],
    { env, stdio: ["pipe", "pipe", "inherit"] });
  const exited = new Promise((resolve) => server.on("exit", (code) => resolve(code)));
  const lines = readline.createInterface({ input: server.stdout });
  const waitLine = () => Promise.race([
    new Promise((resolve) => lines.once("line", resolve)),
    exited.then((code) => `(the server ended with ${code})`),
  ]);
  const first = await waitLine();
  assert.match(first, /^listening on http:\/\/127\.0\.0\.1:\d+\/mcp$/);
  return { server, exited, waitLine, port: Number(first.match(/:(\d+)\/mcp$/)[1]) };
}

async function relay([relayProgram, serve, project, scratch, projectTool]) {
  assert.ok(relayProgram && serve && project && scratch && projectTool,
    "usage: node mcp-e2e.mjs relay RELAY SERVE PROJECT SCRATCH PROJECT_TOOL");
  fs.rmSync(scratch, { recursive: true, force: true });
  fs.mkdirSync(scratch, { recursive: true });
  const archive = path.join(scratch, "Arena.tavlo");
  execFileSync(projectTool, ["archive", project, archive]);
  const data = path.join(scratch, "data");
  const app = path.join(data, "Tavlo");
  const serverLog = path.join(scratch, "server.log");
  // What an AI app passes its tool: the few variables it keeps, the moved XDG folder
  // among them; the sanitizers' and GL driver's settings go along for the test build.
  const env = {
    ...process.env, HOME: path.join(scratch, "home"), XDG_DATA_HOME: data,
    XDG_CONFIG_HOME: path.join(scratch, "config"),
  };
  delete env.TAVLO_MCP_LOG;
  const relayClient = async () => {
    const transport = new sdk.StdioClientTransport({ command: relayProgram, args: ["--mcp"], env, stderr: "inherit" });
    const client = new sdk.Client({ name: "tavlo-e2e", version: "1.0.0" });
    await client.connect(transport);
    return client;
  };

  const alone = await relayClient();
  assert.ok((alone.getInstructions() ?? "").endsWith(liveModeEnd));
  const { tools } = await alone.listTools();
  assert.equal(tools.length, 34);
  assert.deepEqual(tools.slice(0, 2).map((tool) => tool.name), ["list_projects", "open_project"]);
  const unreachable = await alone.callTool({ name: "read_project", arguments: {} });
  assert.equal(unreachable.isError, true);
  assert.match(unreachable.structuredContent.error, /^Tavlo isn't reachable: open Tavlo on this computer/);
  await alone.close();
  console.log("relay: without the application, initialize and the tool list answered, a call not reachable");

  let live = await startLive(serve, archive, { ...env, TAVLO_MCP_LOG: serverLog }, app);
  const blockers = [];
  try {
    const client = await relayClient();
    const listed = (await client.callTool({ name: "list_projects", arguments: {} })).structuredContent;
    assert.equal(listed.projects[0].front, true);
    const readProject = await client.callTool({ name: "read_project", arguments: {} });
    assert.match(readProject.content[0].text, /^Project: Arena \(id /);

    // The application restarts on another port: its port is held by someone else now.
    live.server.stdin.end();
    assert.equal(await live.exited, 0);
    const blocker = net.createServer((socket) => socket.destroy());
    await new Promise((resolve) => blocker.listen(live.port, "127.0.0.1", resolve));
    blockers.push(blocker);
    const oldPort = live.port;
    live = await startLive(serve, archive, { ...env, TAVLO_MCP_LOG: serverLog }, app);
    assert.notEqual(live.port, oldPort);
    const afterRestart = await client.callTool({ name: "read_file", arguments: { file: "main.py" } });
    assert.equal(afterRestart.isError, false, JSON.stringify(afterRestart.structuredContent));
    assert.match(afterRestart.content[0].text, /^Project: Arena/);

    // A new token: the next call is refused once, then the relay reads the token again.
    live.server.stdin.write("new-token\n");
    assert.match(await live.waitLine(), /^listening on /);
    const afterToken = await client.callTool({ name: "read_project", arguments: {} });
    assert.equal(afterToken.isError, false, JSON.stringify(afterToken.structuredContent));
    const started = performance.now();
    for (let i = 0; i < 100; ++i) await client.callTool({ name: "read_file", arguments: { file: "main.py" } });
    console.log(`relay: 100 read_file calls in ${Math.round(performance.now() - started)} ms`);
    await client.close();

    const initializes = fs.readFileSync(serverLog, "utf8").split("\n").filter((line) => / live: in initialize /.test(line));
    assert.equal(initializes.length, 3, "the client's initialize and two replays");
    console.log(`relay: through the live server; restarted on ${live.port}, then a new token, each time replayed`);
  } finally {
    for (const blocker of blockers) blocker.close();
    if (live.server.exitCode === null) live.server.kill();
  }
}

// Waits until `ready` answers a value, looking again whenever the folder changes; the deadline only bounds the wait.
function waitInFolder(folder, ready, seconds = 120) {
  fs.mkdirSync(folder, { recursive: true });
  return new Promise((resolve, reject) => {
    const look = () => {
      let value;
      try { value = ready(); } catch { value = undefined; }
      if (value === undefined) return false;
      watcher.close();
      clearTimeout(timer);
      resolve(value);
      return true;
    };
    const watcher = fs.watch(folder, { recursive: true }, () => look());
    const timer = setTimeout(() => { watcher.close(); reject(new Error(`nothing came in ${folder}`)); }, seconds * 1000);
    look();
  });
}

// The editor itself, `tavlo` on an Xvfb with its assistant server on: a client lists the open project and writes
// main.py into its window, and the archive on disk holds the text once the editor has quit.
async function app([tavlo, project, scratch, projectTool, display]) {
  assert.ok(tavlo && project && scratch && projectTool && display,
    "usage: node mcp-e2e.mjs app TAVLO PROJECT SCRATCH PROJECT_TOOL DISPLAY");
  fs.rmSync(scratch, { recursive: true, force: true });
  fs.mkdirSync(scratch, { recursive: true });
  const archive = path.join(scratch, "Arena.tavlo");
  execFileSync(projectTool, ["archive", project, archive]);
  const appFolder = path.join(scratch, "data", "Tavlo");
  fs.mkdirSync(appFolder, { recursive: true });
  fs.mkdirSync(path.join(scratch, "config", "tavlo"), { recursive: true });
  // The person turned the assistant on and allowed this client before.
  fs.writeFileSync(path.join(scratch, "config", "tavlo", "defaults.json"), JSON.stringify({ "tavlo.ai.enabled": true }));
  fs.writeFileSync(path.join(appFolder, "mcp-allowed.json"),
    JSON.stringify([{ client: "tavlo-e2e", at: Math.floor(Date.now() / 1000) }]));
  const runtime = fs.mkdtempSync("/tmp/tavlo-e2e-");
  const env = {
    ...process.env, HOME: path.join(scratch, "home"), XDG_DATA_HOME: path.join(scratch, "data"),
    XDG_CONFIG_HOME: path.join(scratch, "config"), XDG_RUNTIME_DIR: runtime, DISPLAY: display,
    SDL_VIDEODRIVER: "x11", SDL_AUDIODRIVER: "dummy", LP_NUM_THREADS: "0", ASAN_OPTIONS: "detect_leaks=0",
  };
  delete env.WAYLAND_DISPLAY;
  const editor = spawn(tavlo, [archive], { env, stdio: ["ignore", "inherit", "inherit"] });
  const exited = new Promise((resolve) => editor.on("exit", (code) => resolve(code)));
  try {
    const endpoint = await waitInFolder(appFolder, () => {
      const file = JSON.parse(fs.readFileSync(path.join(appFolder, "mcp-endpoint.json"), "utf8"));
      return file.port ? file : undefined;
    });
    const token = await waitInFolder(appFolder, () =>
      JSON.parse(fs.readFileSync(path.join(appFolder, "Secrets", "store.json"), "utf8"))[
        "TavloShell.direct.mcp-token"][fs.realpathSync(appFolder)]);
    const url = `http://127.0.0.1:${endpoint.port}/mcp`;
    const transport = new sdk.StreamableHTTPClientTransport(new URL(url),
      { requestInit: { headers: { Authorization: `Bearer ${token}` } } });
    const client = new sdk.Client({ name: "tavlo-e2e", version: "1.0.0" });
    await client.connect(transport);

    const listed = (await client.callTool({ name: "list_projects", arguments: {} })).structuredContent;
    assert.equal(listed.projects[0].name, "Arena");
    assert.equal(listed.projects[0].front, true);
    const read = JSON.parse((await client.callTool({ name: "read_file", arguments: { file: "main.py" } })).content[1].text);
    const original = read.text.split("\n").slice(0, -1).map((line) => line.slice(7)).join("\n");
    const text = original.replace(/\n?$/, "\n") + "# written by a client\n";
    const written = await client.callTool({ name: "write_file", arguments: { file: "main.py", version: read.version, text } });
    assert.equal(written.isError, false, written.content.map((item) => item.text).join(" "));
    const again = JSON.parse((await client.callTool({ name: "read_file", arguments: { file: "main.py" } })).content[1].text);
    assert.match(again.text, /\| # written by a client\n/);
    await client.close();

    // Quitting writes the window's project; its archive holds the client's text.
    editor.kill("SIGTERM");
    assert.equal(await exited, 0);
    const files = execFileSync(projectTool, ["files", archive], { encoding: "utf8" });
    const expected = Buffer.byteLength(text);
    assert.ok(files.split("\n").includes(`${expected} main.py`), files);
    console.log(`app: the editor's window took the client's main.py, and its archive holds it (${expected} bytes)`);
  } finally {
    if (editor.exitCode === null) editor.kill("SIGKILL");
    fs.rmSync(runtime, { recursive: true, force: true });
  }
}

// `TAVLO` alone on DISPLAY with only its home window (a launch after the first), its assistant server on and the
// saved defaults given, and a client connected through `TAVLO --mcp`; `work` gets the client, then the editor quits.
async function withHomeWindow(tavlo, scratch, display, saved, work) {
  fs.rmSync(scratch, { recursive: true, force: true });
  const appFolder = path.join(scratch, "data", "Tavlo");
  fs.mkdirSync(appFolder, { recursive: true });
  fs.mkdirSync(path.join(scratch, "config", "tavlo"), { recursive: true });
  fs.writeFileSync(path.join(scratch, "config", "tavlo", "defaults.json"),
    JSON.stringify({ "tavlo.ai.enabled": true, "TavloShell.firstRunDone": true, ...saved }));
  fs.writeFileSync(path.join(appFolder, "mcp-allowed.json"),
    JSON.stringify([{ client: "tavlo-e2e", at: Math.floor(Date.now() / 1000) }]));
  const runtime = fs.mkdtempSync("/tmp/tavlo-e2e-");
  const env = {
    ...process.env, HOME: path.join(scratch, "home"), XDG_DATA_HOME: path.join(scratch, "data"),
    XDG_CONFIG_HOME: path.join(scratch, "config"), XDG_RUNTIME_DIR: runtime, DISPLAY: display,
    SDL_VIDEODRIVER: "x11", SDL_AUDIODRIVER: "dummy", LP_NUM_THREADS: "0", ASAN_OPTIONS: "detect_leaks=0",
  };
  delete env.WAYLAND_DISPLAY;
  delete env.TAVLO_MCP_LOG;
  delete env.TAVLO_LOCALE;
  const editor = spawn(tavlo, [], { env, stdio: ["ignore", "inherit", "inherit"] });
  const exited = new Promise((resolve) => editor.on("exit", (code) => resolve(code)));
  try {
    await waitInFolder(appFolder, () => {
      const file = JSON.parse(fs.readFileSync(path.join(appFolder, "mcp-endpoint.json"), "utf8"));
      return file.port ? file : undefined;
    });
    const transport = new sdk.StdioClientTransport({ command: tavlo, args: ["--mcp"], env, stderr: "inherit" });
    const client = new sdk.Client({ name: "tavlo-e2e", version: "1.0.0" });
    await client.connect(transport);
    await work(client);
    await client.close();
    editor.kill("SIGTERM");
    assert.equal(await exited, 0);
  } finally {
    if (editor.exitCode === null) editor.kill("SIGKILL");
    fs.rmSync(runtime, { recursive: true, force: true });
  }
}

// The editor with only its home window: through `tavlo --mcp`, the client's search finds the manual and the
// reference, and read_doc reads a page of each.
async function home([tavlo, scratch, display]) {
  assert.ok(tavlo && scratch && display, "usage: node mcp-e2e.mjs home TAVLO SCRATCH DISPLAY");
  const found = {};
  await withHomeWindow(tavlo, scratch, display, {}, async (client) => {
    const listed = (await client.callTool({ name: "list_projects", arguments: {} })).structuredContent;
    assert.ok(!listed.projects.some((project) => project.open), JSON.stringify(listed));
    for (const kind of ["manual", "reference"]) {
      const searched = await client.callTool({ name: "search", arguments: { query: "sprite", kind } });
      assert.equal(searched.isError, false, JSON.stringify(searched.structuredContent));
      const { results } = searched.structuredContent;
      assert.ok(results.length > 0, `no ${kind} page found`);
      found[kind] = results[0].slug;
      const page = await client.callTool({ name: "read_doc", arguments: { slug: found[kind] } });
      assert.equal(page.isError, false, JSON.stringify(page.structuredContent));
      const read = page.structuredContent;
      assert.equal(read.slug, found[kind]);
      assert.ok(read.text.length > 0, `${found[kind]} read as empty`);
    }
  });
  console.log(`home: with only the home window, search found ${found.manual} and ${found.reference}, and read_doc read them`);
}

// The editor started again with French saved: the assistant's search and read_doc answer from the French manual.
async function french([tavlo, scratch, display]) {
  assert.ok(tavlo && scratch && display, "usage: node mcp-e2e.mjs french TAVLO SCRATCH DISPLAY");
  await withHomeWindow(tavlo, scratch, display, { "tavlo.language": "fr" }, async (client) => {
    const searched = await client.callTool({ name: "search", arguments: { query: "saut", kind: "manual" } });
    assert.equal(searched.isError, false, JSON.stringify(searched.structuredContent));
    const { results } = searched.structuredContent;
    assert.ok(results.length > 0, "\"saut\" found nothing");
    assert.equal(results[0].slug, "docs/collisions-and-physics", JSON.stringify(results));
    const page = (await client.callTool({ name: "read_doc", arguments: { slug: results[0].slug } })).structuredContent;
    assert.equal(page.language, "fr", JSON.stringify(page).slice(0, 300));
  });
  console.log("french: after a start with French saved, search found the French physics page and read_doc read it in French");
}

const modes = { stdio, http, relay, app, home, french };
const [mode, ...rest] = process.argv.slice(2);
if (!modes[mode]) {
  console.error(`usage: node mcp-e2e.mjs ${Object.keys(modes).join("|")} ...`);
  process.exit(2);
}
try {
  await modes[mode](rest);
} catch (error) {
  console.error(`mcp-e2e ${mode}: ${error.stack ?? error}`);
  process.exit(1);
}
