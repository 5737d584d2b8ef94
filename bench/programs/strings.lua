-- String methods and formatting: names built and taken apart again, as a game's
-- labels, save lines and messages are.

local total = 0

local function split(text, separator)
  local parts = {}
  local start = 1
  while true do
    local at = string.find(text, separator, start, true)
    if not at then
      parts[#parts + 1] = string.sub(text, start)
      return parts
    end
    parts[#parts + 1] = string.sub(text, start, at - 1)
    start = at + #separator
  end
end

local function strip(text)
  return (string.gsub(string.gsub(text, "^%s+", ""), "%s+$", ""))
end

local function step()
  for i = 0, 1999 do
    local name = string.format("unit_%05d", i)
    local label = string.gsub(string.upper(name), "_", "-")
    local line = string.format("%s=%d;%.2f", name, i, i / 7)
    local fields = split(line, ";")
    local pair = split(fields[1], "=")
    local key, value = pair[1], pair[2]
    local padded = "  " .. key .. "  "
    local score = #label + (string.find(label, "-", 1, true) - 1) + #fields[2] + tonumber(value)
    if string.sub(strip(padded), 1, 4) == "unit" then
      score = score + 1
    end
    if string.sub(label, -1) == "7" then
      score = score + string.byte(label, 1)
    end
    local joined = table.concat({key, value, fields[2]}, ",")
    local _, commas = string.gsub(joined, ",", ",")
    score = score + #joined + commas
    local message = string.format("%s:%4d|%8.3f", key, i * 3 % 17, i / 3)
    score = score + #message + #string.lower(message)
    total = total + score
  end
end

local function finish()
  print("checksum " .. total)
end

for _ = 1, 50 do
  step()
end
finish()
