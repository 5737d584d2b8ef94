-- List indexing: the sieve of Eratosthenes, run several times over one list.
-- Index 0 of the Python list is the table's index 1.

local function sieve(flags, size)
  for i = 1, size do
    flags[i] = true
  end
  flags[1] = false
  flags[2] = false
  local i = 2
  while i * i < size do
    if flags[i + 1] then
      local j = i * i
      while j < size do
        flags[j + 1] = false
        j = j + i
      end
    end
    i = i + 1
  end
  local count = 0
  local last = 0
  for i = 0, size - 1 do
    if flags[i + 1] then
      count = count + 1
      last = i
    end
  end
  return count + last
end

local size = 200000
local flags = {}
for i = 1, size do
  flags[i] = false
end
local total = 0
for round = 1, 12 do
  total = total + sieve(flags, size)
end
print("checksum " .. total)
