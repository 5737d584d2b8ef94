-- A settings text scanned as a user's tool reads one: lines split apart,
-- comments cut, keys and values stripped, each value walked one character at a
-- time, quoted words replaced and uppercased, a formatted report built, then
-- hashed character by character. Each tick makes and scans a text of its own.

local NAMES = {"speed", "jump", "gravity", "title", "music", "level", "lives", "color"}
local TICKS, LINES_PER_TICK = 50, 800
local seed = 2024

local function next_random(limit)
  seed = (seed * 1103515245 + 12345) % 2147483648
  return (seed // 65536) % limit
end

local function make_line()
  local name = NAMES[next_random(#NAMES) + 1]
  local kind = next_random(3)
  local value
  if kind == 0 then
    value = tostring(next_random(1000))
  elseif kind == 1 then
    value = "'" .. NAMES[next_random(#NAMES) + 1] .. "_" .. next_random(50) .. "'"
  else
    local whole = next_random(100)
    value = string.format("%d.%d", whole, next_random(10))
  end
  local comment = ""
  if next_random(3) == 0 then comment = "  # note " .. next_random(9) end
  return "  " .. name .. " = " .. value .. comment
end

local function strip(s) return (s:match("^%s*(.-)%s*$")) end

local comments, quoted, digit_total, letter_total = 0, 0, 0, 0
local summary_length, h = 0, 0
for _ = 1, TICKS do
  local lines = {}
  for i = 1, LINES_PER_TICK do lines[i] = make_line() end
  local text = table.concat(lines, "\n")
  local report = {}
  for line in (text .. "\n"):gmatch("(.-)\n") do
    local hash_at = line:find("#", 1, true)
    if hash_at then
      line = line:sub(1, hash_at - 1)
      comments = comments + 1
    end
    line = strip(line)
    local equals_at = line:find("=", 1, true)
    local key = strip(line:sub(1, equals_at - 1))
    local value = strip(line:sub(equals_at + 1))
    local digits, letters = 0, 0
    for i = 1, #value do
      local b = value:byte(i)
      if b >= 48 and b <= 57 then
        digits = digits + 1
      elseif (b >= 65 and b <= 90) or (b >= 97 and b <= 122) then
        letters = letters + 1
      end
    end
    digit_total = digit_total + digits
    letter_total = letter_total + letters
    if value:sub(1, 1) == "'" then
      value = value:gsub("'", ""):upper()
      quoted = quoted + 1
    end
    local ratio = digits / (#value + 1)
    report[#report + 1] = key .. ":" .. value .. ":" .. digits .. ":" .. string.format("%.3f", ratio)
    report[#report + 1] = string.format("%s=%d/%d", key, digits, letters)
  end
  local summary = table.concat(report, ";")
  summary_length = summary_length + #summary
  for i = 1, #summary do
    h = (h * 31 + summary:byte(i)) % 1000000007
  end
end
print("checksum " .. comments .. " " .. quoted .. " " .. digit_total .. " " .. letter_total .. " " .. summary_length .. " " .. h)
