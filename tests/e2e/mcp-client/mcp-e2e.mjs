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
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { inflateSync } from "node:zlib";

let sdk;
try {
  sdk = {
    ...(await import("@modelcontextprotocol/sdk/client/index.js")),
    ...(await import("@modelcontextprotocol/sdk/client/stdio.js")),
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
  assert.deepEqual(client.getServerVersion(), { name: "tavlo", version: "26.7" });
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

const modes = { stdio };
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
