-- A character-by-character tokenizer over generated source-like text: names,
-- numbers, operators and quoted strings, read one character at a time the way a
-- game's own little command language or save format would be read.

local WORDS = {"let", "speed", "if", "else", "while", "return", "player", "enemy", "x", "y", "tile_map", "jump2"}
local OPERATORS = "+-*/=<>()[]{},;:"
local seed = 12345
local word_count, word_letters, number_count, number_total = 0, 0, 0, 0
local operator_count, string_count, string_letters, line_count = 0, 0, 0, 0

local function next_random(limit)
  seed = (seed * 1103515245 + 12345) % 2147483648
  return seed % limit
end

local function make_text(pieces)
  local parts = {}
  for _ = 1, pieces do
    local kind = next_random(5)
    if kind <= 1 then
      parts[#parts + 1] = WORDS[next_random(#WORDS) + 1]
    elseif kind == 2 then
      parts[#parts + 1] = tostring(next_random(100000))
    elseif kind == 3 then
      local k = next_random(#OPERATORS) + 1
      parts[#parts + 1] = OPERATORS:sub(k, k)
    else
      parts[#parts + 1] = '"' .. WORDS[next_random(#WORDS) + 1] .. " " .. tostring(next_random(10)) .. '"'
    end
    parts[#parts + 1] = next_random(4) > 0 and " " or "\n"
  end
  return table.concat(parts)
end

local function is_alpha(c)
  return (c >= "a" and c <= "z") or (c >= "A" and c <= "Z")
end

local function is_digit(c)
  return c >= "0" and c <= "9"
end

local function tokenize(text)
  local i = 1
  local n = #text
  while i <= n do
    local c = text:sub(i, i)
    if c == " " then
      i = i + 1
    elseif c == "\n" then
      line_count = line_count + 1
      i = i + 1
    elseif is_alpha(c) or c == "_" then
      local j = i + 1
      while j <= n do
        local d = text:sub(j, j)
        if not (is_alpha(d) or is_digit(d) or d == "_") then break end
        j = j + 1
      end
      word_count = word_count + 1
      word_letters = word_letters + j - i
      i = j
    elseif is_digit(c) then
      local value = 0
      while i <= n and is_digit(text:sub(i, i)) do
        value = value * 10 + text:byte(i) - 48
        i = i + 1
      end
      number_count = number_count + 1
      number_total = number_total + value
    elseif c == '"' then
      local j = i + 1
      while text:sub(j, j) ~= '"' do
        j = j + 1
      end
      string_count = string_count + 1
      string_letters = string_letters + j - i - 1
      i = j + 1
    else
      operator_count = operator_count + 1
      i = i + 1
    end
  end
end

for _ = 1, 90 do
  tokenize(make_text(3000))
end
print("checksum " .. word_count .. " " .. word_letters .. " " .. number_count .. " " .. number_total .. " " ..
      operator_count .. " " .. string_count .. " " .. string_letters .. " " .. line_count)
