-- A memo of a million neighbouring int keys (the cells of a 1000 x 1000 world a
-- search has settled, a few skipped), then asked mostly about keys it lacks.

local SIZE = 1000000
local TICKS, PROBES_PER_TICK = 40, 50000
local seed = 4321
local memo = {}
local size = 0
for cell = 0, SIZE - 1 do
  if cell % 11 ~= 5 then
    memo[cell] = cell % 97
    size = size + 1
  end
end

local hits, value_total, misses = 0, 0, 0
for _ = 1, TICKS * PROBES_PER_TICK do
  seed = (seed * 1103515245 + 12345) % 2147483648
  local key = seed % (4 * SIZE) - SIZE
  local value = memo[key]
  if value ~= nil then
    hits = hits + 1
    value_total = value_total + value
  else
    misses = misses + 1
  end
  local found = memo[key + 1]
  if found ~= nil then value_total = value_total + found end
end
print("checksum " .. size .. " " .. hits .. " " .. misses .. " " .. value_total)
