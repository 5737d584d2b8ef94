-- A hand-written scanner over a game's script text: a while loop walks the text
-- by index one character at a time, small helpers test character classes,
-- names are built up with .., and tokens are {kind, text, line} records.

local KEYWORDS = {}
for _, word in ipairs({"if", "elif", "else", "while", "for", "def", "return", "and", "or", "not", "in", "let"}) do
  KEYWORDS[word] = true
end
local OPERATORS = "+-*/%<>=!(),:[]{}."
local TWO_CHAR = {["=="] = true, ["!="] = true, ["<="] = true, [">="] = true, ["+="] = true, ["-="] = true, ["->"] = true}

local function make_source(count)
  local lines = {}
  for i = 0, count - 1 do
    local n = i % 8
    local line
    if n == 0 then
      line = "def update_" .. i .. "(dt, speed):"
    elseif n == 1 then
      line = "    let x" .. (i % 50) .. " = x" .. (i % 50) .. " + speed * dt  # move right"
    elseif n == 2 then
      line = "    if hp <= 0 and not dead: return \"dead\""
    elseif n == 3 then
      line = "    score += " .. (i * 13) .. " % 1000"
    elseif n == 4 then
      line = "    for e in enemies: e.hit(" .. i .. ", 'fire', " .. (i % 9) .. ".5)"
    elseif n == 5 then
      line = "    while timer >= 0.25: timer -= 0.25"
    elseif n == 6 then
      line = "    items[" .. (i % 10) .. "] = {\"name\": \"sword" .. (i % 30) .. "\", \"dmg\": " .. (i % 17) .. "}"
    else
      line = "    elif state != \"idle\" -> wait(1) ? # odd"
    end
    lines[#lines + 1] = line
  end
  return table.concat(lines, "\n") .. "\n"
end

local function is_name_start(ch)
  return ch:match("^%a$") ~= nil or ch == "_"
end

local function is_name_char(ch)
  return ch:match("^%w$") ~= nil or ch == "_"
end

local function is_digit(ch)
  return ch:match("^%d$") ~= nil
end

local function tokenize(text)
  local tokens = {}
  local i = 1
  local n = #text
  local line = 1
  while i <= n do
    local ch = text:sub(i, i)
    if ch == "\n" then
      tokens[#tokens + 1] = {"newline", "", line}
      line = line + 1
      i = i + 1
    elseif ch == " " or ch == "\t" then
      i = i + 1
    elseif ch == "#" then
      while i <= n and text:sub(i, i) ~= "\n" do
        i = i + 1
      end
    elseif is_name_start(ch) then
      local word = ""
      while i <= n and is_name_char(text:sub(i, i)) do
        word = word .. text:sub(i, i)
        i = i + 1
      end
      if KEYWORDS[word] then
        tokens[#tokens + 1] = {"keyword", word, line}
      else
        tokens[#tokens + 1] = {"name", word, line}
      end
    elseif is_digit(ch) then
      local start = i
      while i <= n and is_digit(text:sub(i, i)) do
        i = i + 1
      end
      if i + 1 <= n and text:sub(i, i) == "." and is_digit(text:sub(i + 1, i + 1)) then
        i = i + 1
        while i <= n and is_digit(text:sub(i, i)) do
          i = i + 1
        end
        tokens[#tokens + 1] = {"float", text:sub(start, i - 1), line}
      else
        tokens[#tokens + 1] = {"int", text:sub(start, i - 1), line}
      end
    elseif ch == '"' or ch == "'" then
      local quote = ch
      i = i + 1
      local start = i
      while i <= n and text:sub(i, i) ~= quote do
        i = i + 1
      end
      tokens[#tokens + 1] = {"string", text:sub(start, i - 1), line}
      i = i + 1
    elseif OPERATORS:find(ch, 1, true) then
      local pair = text:sub(i, i + 1)
      if TWO_CHAR[pair] then
        tokens[#tokens + 1] = {"op", pair, line}
        i = i + 2
      else
        tokens[#tokens + 1] = {"op", ch, line}
        i = i + 1
      end
    else
      tokens[#tokens + 1] = {"error", ch, line}
      i = i + 1
    end
  end
  return tokens
end

local function summarize(tokens, kinds, names)
  local total = 0
  for _, token in ipairs(tokens) do
    local kind, text, line = token[1], token[2], token[3]
    kinds[kind] = (kinds[kind] or 0) + 1
    if kind == "name" then
      names[text] = (names[text] or 0) + 1
    elseif kind == "int" then
      total = total + math.tointeger(tonumber(text)) * (line % 7)
    elseif kind == "string" then
      total = total + #text
    elseif kind == "error" then
      total = total + string.byte(text) + line
    end
  end
  return total
end

local function main()
  local source = make_source(1600)
  local kinds, names = {}, {}
  local total = 0
  for round_number = 0, 11 do
    local tokens = tokenize(source)
    total = total + summarize(tokens, kinds, names) + #tokens * round_number
  end
  local kind_list = {}
  for kind in pairs(kinds) do kind_list[#kind_list + 1] = kind end
  table.sort(kind_list)
  for _, kind in ipairs(kind_list) do
    print(string.format("%-8s %7d", kind, kinds[kind]))
  end
  local top, distinct = {}, 0
  for name, count in pairs(names) do
    top[#top + 1] = {name, count}
    distinct = distinct + 1
  end
  table.sort(top, function(a, b)
    if a[2] ~= b[2] then return a[2] > b[2] end
    return a[1] < b[1]
  end)
  for k = 1, 6 do
    print(string.format("%-10s %d", top[k][1], top[k][2]))
  end
  print("names " .. distinct .. " checksum " .. total)
end

main()
