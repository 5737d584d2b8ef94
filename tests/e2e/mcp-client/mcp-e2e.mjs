// A real MCP client, the protocol's own SDK, drives Tavlo's assistant tool
// server end to end. Test-only: run by CTest from the build folder, where the
// test command installed the SDK with `npm ci`.
//
//   node mcp-e2e.mjs stdio SERVE PROJECT OUT.tavlo
//     starts `SERVE --stdio PROJECT` through the SDK's stdio transport, lists
//     the tools (32), pings and calls one; then again with `--save OUT.tavlo`,
//     where the list holds 33 and ends with save.
import assert from "node:assert/strict";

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

async function stdio([serve, project, saved]) {
  assert.ok(serve && project && saved, "usage: node mcp-e2e.mjs stdio SERVE PROJECT OUT.tavlo");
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
  const refused = await client.callTool({ name: "rules", arguments: {} });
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
  await saving.close();
  console.log(`stdio --save: ${withSave.length} tools`);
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
