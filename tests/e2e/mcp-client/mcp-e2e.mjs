// A real MCP client, the protocol's own SDK, drives Tavlo's assistant tool
// server end to end. Test-only: run by CTest from the build folder, where the
// test command installed the SDK with `npm ci`.
//
//   node mcp-e2e.mjs stdio SERVE PROJECT OUT.tavlo PROJECT_TOOL
//     starts `SERVE --stdio PROJECT` through the SDK's stdio transport, lists
//     the tools (32), pings and calls one; then again with `--save OUT.tavlo`,
//     where the list holds 33 and ends with save, reads main.py, writes it
//     back with a line more and reads it again; `PROJECT_TOOL files OUT.tavlo`
//     then lists the written size.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";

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

// A tool's answer, which every tool of the server gives as structured content.
async function callTool(client, name, args) {
  const result = await client.callTool({ name, arguments: args });
  assert.deepEqual(JSON.parse(result.content[0].text), result.structuredContent, name);
  return result;
}

async function stdio([serve, project, saved, projectTool]) {
  assert.ok(serve && project && saved && projectTool,
    "usage: node mcp-e2e.mjs stdio SERVE PROJECT OUT.tavlo PROJECT_TOOL");
  const client = await connect(serve, ["--stdio", project]);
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
  const refused = await callTool(client, "rules", {});
  assert.equal(refused.isError, true);
  assert.deepEqual(refused.structuredContent, { refused: "no such tool: rules" });
  assert.equal(refused.content[0].type, "text");
  assert.deepEqual(JSON.parse(refused.content[0].text), refused.structuredContent);
  await assert.rejects(client.callTool({ name: "save", arguments: {} }), /no such tool: save/);
  await client.close();
  console.log(`stdio: ${tools.length} tools, ping answered`);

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
  await saving.close();
  console.log(`stdio --save: ${withSave.length} tools, main.py written`);

  const listed = execFileSync(projectTool, ["files", saved], { encoding: "utf8" });
  assert.ok(listed.split("\n").includes(`${Buffer.byteLength(text)} main.py`), listed);
  console.log(`files: main.py is ${Buffer.byteLength(text)} bytes in ${saved}`);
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
