-- A lexer over a game's own script: keywords, names, numbers, quoted strings,
-- comments and one- and two-character operators, with the tokens of each kind
-- and the uses of each name counted in tables, as an editor's outline would.

local LINES = {
  "def update(player, world):",
  "    # keep the player on the map and chase it",
  "    speed = player.speed * 2 + 1",
  "    if player.x >= world.width - 16 and not player.jumping:",
  "        player.x -= speed",
  "    elif player.y <= 0 or player.hp != 100:",
  "        player.say(\"ouch\", 3)",
  "    for enemy in world.all(\"enemy\"):",
  "        if enemy.hp == 0:",
  "            continue",
  "        enemy.x += (player.x - enemy.x) // 8",
  "    return score + 1250",
}
local KEYWORDS = {def = 0, ["if"] = 0, ["elif"] = 0, ["else"] = 0, ["for"] = 0, ["in"] = 0, ["and"] = 0,
                  ["or"] = 0, ["not"] = 0, ["return"] = 0, ["continue"] = 0}
local PAIRS = {"==", "!=", "<=", ">=", "+=", "-=", "//"}
local kinds, names = {}, {}
local number_total, string_letters, line_total = 0, 0, 0

local function make_source(copies)
  local out = {}
  for copy = 0, copies - 1 do
    local name = "player" .. (copy % 7)
    for _, line in ipairs(LINES) do
      out[#out + 1] = (line:gsub("player", name))
    end
    out[#out + 1] = ""
  end
  return table.concat(out, "\n")
end

local SOURCE = make_source(60)

local function bump(kind)
  kinds[kind] = (kinds[kind] or 0) + 1
end

local function is_alpha(b) return (b >= 65 and b <= 90) or (b >= 97 and b <= 122) end
local function is_digit(b) return b >= 48 and b <= 57 end

local function lex(text)
  local i, n = 1, #text
  local byte, sub, find = string.byte, string.sub, string.find
  while i <= n do
    local c = byte(text, i)
    if c == 32 then
      i = i + 1
    elseif c == 10 then
      line_total = line_total + 1
      i = i + 1
    elseif c == 35 then
      local j = find(text, "\n", i, true) or n + 1
      bump("comment")
      i = j
    elseif is_alpha(c) or c == 95 then
      local j = i + 1
      while j <= n do
        local d = byte(text, j)
        if not (is_alpha(d) or is_digit(d) or d == 95) then break end
        j = j + 1
      end
      local word = sub(text, i, j - 1)
      if KEYWORDS[word] then
        KEYWORDS[word] = KEYWORDS[word] + 1
        bump("keyword")
      else
        names[word] = (names[word] or 0) + 1
        bump("name")
      end
      i = j
    elseif is_digit(c) then
      local j = i + 1
      while j <= n and is_digit(byte(text, j)) do j = j + 1 end
      number_total = number_total + tonumber(sub(text, i, j - 1))
      bump("number")
      i = j
    elseif c == 34 then
      local j = find(text, '"', i + 1, true)
      string_letters = string_letters + (j - i - 1)
      bump("string")
      i = j + 1
    else
      local width = 1
      for _, pair in ipairs(PAIRS) do
        if sub(text, i, i + 1) == pair then
          width = 2
          break
        end
      end
      bump(width == 2 and "operator" or "punctuation")
      i = i + width
    end
  end
end

local function sorted_keys(t)
  local keys = {}
  for k in pairs(t) do keys[#keys + 1] = k end
  table.sort(keys)
  return keys
end

for _ = 1, 15 do lex(SOURCE) end
local total = 0
for _, kind in ipairs(sorted_keys(kinds)) do total = total * 7 + kinds[kind] end
for _, word in ipairs(sorted_keys(names)) do
  total = (total * 31 + #word * names[word]) % 1000000007
end
for _, word in ipairs(sorted_keys(KEYWORDS)) do total = total + KEYWORDS[word] end
print("checksum " .. total .. " " .. number_total .. " " .. string_letters .. " " .. line_total)
