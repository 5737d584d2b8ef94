// The command rows, written once: X(name, handler, scope, English title, Mac
// availability, Mac keys, Mac placement). The order matters: it breaks ties
// between commands that share a chord and is the order of enumeration. The
// other platforms' records are derived from these (command_table.cpp).
#pragma once

// clang-format off
#define TVU_COMMAND_ROWS(X) \
  X("app.about", 1, 3, "About Tavlo", 1, "", "Tavlo") \
  X("app.settings", 1, 3, "Settings…", 1, "cmd+,", "Tavlo") \
  X("app.check-updates", 1, 3, "Check for Updates…", 2, "", "Tavlo") \
  X("app.install", 1, 3, "Install Tavlo…", 3, "", "") \
  X("app.home", 1, 3, "Tavlo Home", 1, "shift+cmd+1", "File; toolbar") \
  X("app.hide", 1, 3, "Hide Tavlo", 1, "cmd+H", "Tavlo") \
  X("app.quit", 1, 3, "Quit Tavlo", 1, "cmd+Q", "Tavlo") \
  X("app.show-tips", 1, 3, "Show Tips Again", 1, "", "⋯") \
  X("file.new-project", 1, 3, "New Project…", 1, "cmd+N", "File") \
  X("file.open", 1, 3, "Open…", 1, "cmd+O", "File") \
  X("file.open-folder", 1, 3, "Open Folder…", 1, "", "File") \
  X("window.close", 1, 3, "Close", 1, "cmd+W", "File") \
  X("file.save", 1, 3, "Save", 1, "cmd+S", "File") \
  X("file.save-as", 1, 3, "Save As…", 1, "shift+cmd+S", "File") \
  X("file.convert", 1, 3, "Convert to Folder", 1, "", "File; title menu") \
  X("file.show-in-finder", 1, 3, "Show in Finder", 1, "opt+cmd+R", "File; title menu") \
  X("file.unpack", 1, 3, "Unpack to Folder", 3, "", "") \
  X("file.package", 1, 3, "Package as .tavlo", 3, "", "") \
  X("file.download", 1, 3, "Download…", 3, "", "") \
  X("file.new-asset", 1, 3, "New Asset…", 1, "shift+cmd+N", "File; pane bar") \
  X("file.import", 1, 3, "Import Images or Sounds…", 1, "", "File") \
  X("file.export", 1, 3, "Export…", 1, "shift+cmd+E", "File") \
  X("file.export-web", 1, 3, "Export for the Web…", 0, "", "") \
  X("file.export-windows", 1, 3, "Export for Windows…", 0, "", "") \
  X("file.export-sprite", 2, 3, "Export Sprite…", 1, "opt+cmd+E", "File") \
  X("file.publish", 1, 3, "Publish…", 1, "shift+cmd+P", "File; toolbar") \
  X("file.share", 1, 3, "Share…", 1, "", "File; toolbar") \
  X("file.project-settings", 1, 3, "Project Settings…", 1, "opt+cmd+,", "File; toolbar; title menu") \
  X("file.asset-packs", 1, 3, "Asset Packs…", 1, "", "⋯") \
  X("file.mechanics", 1, 3, "Mechanics…", 1, "", "⋯") \
  X("edit.undo", 2, 3, "Undo", 1, "cmd+Z", "Edit") \
  X("edit.redo", 2, 3, "Redo", 1, "shift+cmd+Z", "Edit") \
  X("edit.cut", 2, 3, "Cut", 1, "cmd+X", "Edit") \
  X("edit.copy", 2, 3, "Copy", 1, "cmd+C", "Edit") \
  X("edit.paste", 2, 3, "Paste", 1, "cmd+V", "Edit") \
  X("edit.delete", 2, 3, "Delete", 1, "", "Edit") \
  X("edit.select-all", 2, 3, "Select All", 1, "cmd+A", "Edit") \
  X("edit.find", 2, 3, "Find…", 1, "cmd+F", "Edit") \
  X("edit.find-in-project", 0, 3, "Find in Project…", 1, "shift+cmd+F", "Edit") \
  X("edit.jump-to-definition", 2, 1, "Jump to Definition", 1, "cmd+J", "Edit") \
  X("edit.jump-to-symbol", 2, 1, "Jump to Symbol…", 1, "shift+cmd+O", "Edit; ⋯") \
  X("edit.show-completions", 2, 1, "Show Completions", 1, "ctrl+Space", "Edit") \
  X("edit.show-parameters", 2, 1, "Show Parameters", 1, "shift+cmd+Space", "Edit") \
  X("edit.show-picker", 2, 1, "Show Picker", 1, "opt+Return", "Edit") \
  X("workspace.code", 0, 3, "Code", 1, "cmd+1", "View › Workspaces; toolbar; workspace menu") \
  X("workspace.pixel-art", 0, 3, "Pixel Art", 1, "cmd+2", "View › Workspaces; toolbar; workspace menu") \
  X("workspace.sound", 0, 3, "Sound", 1, "cmd+3", "View › Workspaces; toolbar; workspace menu") \
  X("workspace.debug", 0, 3, "Debug", 1, "cmd+4", "View › Workspaces; toolbar; workspace menu; pane bar") \
  X("workspace.update", 0, 3, "Update Workspace to This Layout", 1, "", "View › Workspaces; workspace menu") \
  X("workspace.reset", 0, 3, "Reset Workspace", 1, "", "View › Workspaces; workspace menu") \
  X("workspace.save-new", 0, 3, "Save as New Workspace…", 2, "", "workspace menu") \
  X("pane.change-view", 0, 3, "Change View…", 1, "ctrl+cmd+V", "View; ⋯; pane ⋯; pane bar") \
  X("pane.split-right", 0, 3, "Split Right", 1, "cmd+\\", "View; pane ⋯; pane bar") \
  X("pane.split-below", 0, 3, "Split Below", 1, "shift+cmd+\\", "View; pane ⋯") \
  X("pane.split-right-with", 0, 3, "Split Right With…", 1, "", "⋯; pane ⋯") \
  X("pane.maximize", 0, 3, "Maximize Pane", 1, "shift+cmd+Return", "View; pane ⋯; pane bar") \
  X("pane.close", 0, 3, "Close Pane", 1, "opt+cmd+W", "View; pane ⋯; pane bar") \
  X("pane.focus-next", 0, 3, "Focus Next Pane", 1, "ctrl+Tab", "View") \
  X("pane.make-main", 0, 3, "Make Main Pane", 1, "", "pane ⋯") \
  X("pane.move-to", 0, 3, "Move To", 1, "", "pane ⋯") \
  X("pane.close-tab", 0, 3, "Close Tab", 1, "", "pane bar") \
  X("view.show-files", 0, 3, "Show Files", 1, "cmd+0", "View") \
  X("view.show-console", 0, 3, "Show Console", 1, "shift+cmd+Y", "View") \
  X("view.text-bigger", 0, 3, "Make Text Bigger", 1, "cmd+=", "View") \
  X("view.text-smaller", 0, 3, "Make Text Smaller", 1, "cmd+-", "View") \
  X("view.full-screen", 1, 3, "Enter Full Screen", 1, "ctrl+cmd+F", "View") \
  X("run.run", 0, 3, "Run", 1, "cmd+R, cmd+Return", "Run; toolbar") \
  X("run.stop", 1, 3, "Stop", 1, "cmd+.", "Run; toolbar") \
  X("run.pause", 1, 3, "Pause", 1, "", "Run; pane bar") \
  X("run.restart", 1, 3, "Restart", 1, "shift+cmd+R", "Run; pane bar") \
  X("run.open-game-window", 1, 3, "Open Game in Window", 1, "", "Run; ⋯") \
  X("time.previous", 0, 2, "Previous Frame", 1, "", "pane bar") \
  X("time.next", 0, 2, "Next Frame", 1, "", "pane bar") \
  X("time.live", 0, 2, "Back to Live", 1, "", "pane bar") \
  X("time.previous-change", 0, 2, "Previous Change", 1, "opt+[", "Run") \
  X("time.next-change", 0, 2, "Next Change", 1, "opt+]", "Run") \
  X("preview.view-settings", 2, 2, "View Settings", 1, "", "pane bar") \
  X("preview.screenshot", 2, 2, "Take Screenshot", 1, "", "Preview ⋯") \
  X("console.clear", 2, 2, "Clear", 1, "", "pane bar") \
  X("help.tavlo-help", 0, 3, "Tavlo Help", 1, "", "Help") \
  X("help.reference", 0, 3, "Script Reference", 1, "", "Help") \
  X("help.whats-new", 0, 3, "What's New in Tavlo", 1, "", "Help") \
  X("help.read-me", 0, 3, "Read Me", 1, "", "Help")
// clang-format on
