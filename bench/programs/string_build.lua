-- Text built from many small pieces, as a game builds its HUD lines, save files
-- and debug dumps: formatted numbers with widths and precisions, short lists
-- joined, numbers turned to text, each frame's lines joined into one text.

local FRAMES = 3000
local ENTITIES = 24
local KINDS = {"orc", "elf", "imp", "bat", "rat"}
local seed = 777

local function next_random(limit)
  seed = (seed * 1103515245 + 12345) % 2147483648
  return (seed // 65536) % limit
end

local total_length, h = 0, 0
for frame = 0, FRAMES - 1 do
  local lines = {}
  for e = 0, ENTITIES - 1 do
    local kind = KINDS[next_random(#KINDS) + 1]
    local x = next_random(6400) / 10.0
    local y = next_random(4800) / 10.0
    local hp = next_random(100)
    local tags = {kind, tostring(hp), "e" .. e}
    lines[#lines + 1] = string.format("%05d %4s x=%7.1f y=%.2f hp=%3d [%s]", frame, kind, x, y, hp, table.concat(tags, ","))
  end
  local text = table.concat(lines, "\n")
  total_length = total_length + #text
  h = (h * 131 + #text + text:byte(#text // 2 + 1)) % 1000000007
end
print("checksum " .. total_length .. " " .. h)
