#!/usr/bin/env python3
"""The live server as a program: PROGRAM --live --allow tavlo-test --save over a
copy of a project archive, with a scratch HOME and XDG folders, and --confirm no.
A client reads the port from the endpoint file and the token from the secret
store, writes a script into the project over HTTP and makes a sprite (a change
of two files); "undo 0" then asks, is answered no and leaves the sprite; after
"stop 0" the client's next call is refused; and the archive written back when
the input ends holds the script and the sprite. Prints "ok" and exits 0, or says
what went wrong and exits 1."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.request
import zipfile

program, project = sys.argv[1], sys.argv[2]
scratch = tempfile.mkdtemp(prefix="tavlo-live-", dir=os.environ.get("TEST_TMPDIR"))
server = None
try:
    archive = os.path.join(scratch, "Game.tavlo")
    with zipfile.ZipFile(archive, "w") as out:
        for name in sorted(os.listdir(project)):
            if os.path.isfile(os.path.join(project, name)) and not name.startswith("."):
                out.write(os.path.join(project, name), name)
    app = os.path.join(scratch, "app")
    env = dict(os.environ, HOME=os.path.join(scratch, "home"), XDG_DATA_HOME=os.path.join(scratch, "data"),
               XDG_CONFIG_HOME=os.path.join(scratch, "config"), no_proxy="*")
    server = subprocess.Popen([program, "--live", "--folder", app, "--allow", "tavlo-test", "--confirm", "no", "--save",
                               archive],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True)
    first = server.stdout.readline().strip()
    if not first.startswith("listening on http://127.0.0.1:"):
        sys.exit("no listening line: " + repr(first))
    with open(os.path.join(app, "mcp-endpoint.json")) as f:
        endpoint = json.load(f)
    with open(os.path.join(scratch, "data", "Tavlo", "Secrets", "store.json")) as f:
        token = json.load(f)["TavloShell.direct.mcp-token"][os.path.realpath(app)]
    url = "http://127.0.0.1:%d/mcp" % endpoint["port"]
    if "token" in endpoint or first != "listening on " + url:
        sys.exit("endpoint file: " + json.dumps(endpoint))
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))

    def post(message, session=None):
        request = urllib.request.Request(url, data=json.dumps(message).encode(), method="POST")
        request.add_header("Content-Type", "application/json")
        request.add_header("Accept", "application/json, text/event-stream")
        request.add_header("Authorization", "Bearer " + token)
        if session:
            request.add_header("Mcp-Session-Id", session)
        with opener.open(request, timeout=60) as answer:
            body = answer.read().decode()
            return answer.headers.get("Mcp-Session-Id"), json.loads(body) if body else None

    session, _ = post({"jsonrpc": "2.0", "id": 1, "method": "initialize",
                       "params": {"protocolVersion": "2025-06-18", "capabilities": {},
                                  "clientInfo": {"name": "tavlo-test", "version": "1"}}})
    post({"jsonrpc": "2.0", "method": "notifications/initialized"}, session)
    _, wrote = post({"jsonrpc": "2.0", "id": 2, "method": "tools/call",
                     "params": {"name": "write_file", "arguments": {"file": "live.py", "text": "live = 1\n"}}},
                    session)
    content = wrote["result"]["content"]
    if wrote["result"]["isError"] or not content[0]["text"].startswith("Project: Game (id "):
        sys.exit("write_file: " + json.dumps(wrote))

    def call(number, name, arguments):
        return post({"jsonrpc": "2.0", "id": number, "method": "tools/call",
                     "params": {"name": name, "arguments": arguments}}, session)[1]["result"]

    def command(line):
        server.stdin.write(line + "\n")
        server.stdin.flush()
        return server.stdout.readline().strip()

    made = call(3, "create_file", {"kind": "sprite", "name": "coin"})
    if made["isError"]:
        sys.exit("create_file: " + json.dumps(made))
    if command("undo 0") != "undo 0: done":
        sys.exit("undo 0 did not answer")
    listed = call(4, "read_project", {})
    if "coin.png" not in json.dumps(listed):
        sys.exit("the answered no undid the sprite: " + json.dumps(listed))
    if command("stop 0") != "stop 0: done":
        sys.exit("stop 0 did not answer")
    refused = call(5, "read_project", {})
    if not refused["isError"] or "The person stopped your work in Tavlo." not in json.dumps(refused):
        sys.exit("a stopped client went on: " + json.dumps(refused))
    server.stdin.close()
    if server.wait(timeout=60) != 0:
        sys.exit("exit status %d" % server.returncode)
    with zipfile.ZipFile(archive) as saved:
        if saved.read("live.py").decode() != "live = 1\n":
            sys.exit("the archive lacks the written script")
        if "coin.png" not in saved.namelist():
            sys.exit("the archive lacks the sprite")
    print("ok")
finally:
    if server is not None and server.poll() is None:
        server.kill()
        server.wait()
    shutil.rmtree(scratch, ignore_errors=True)
