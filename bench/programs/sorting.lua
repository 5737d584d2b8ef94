-- Sorting: numbers, texts, and records by a key function, both directions.
-- table.sort is not stable, so where Python's stable sort keeps equal keys in their
-- first order the comparison adds the position as a tie-breaker.

local seed = 2024
local total = 0

local function next_random()
  seed = (seed * 1103515245 + 12345) % 2147483648
  return seed
end

local function weigh(values, pick)
  local result = 0
  for i = 1, #values do
    result = (result + i * pick(values[i])) % 1000000007
  end
  return result
end

local function step()
  local numbers = {}
  for i = 1, 5000 do
    numbers[i] = next_random() % 100000
  end
  table.sort(numbers)
  total = total + weigh(numbers, function(v) return v end)
  local words = {}
  for i = 1, #numbers, 3 do
    words[#words + 1] = "w" .. tostring(numbers[i] % 9973)
  end
  table.sort(words, function(a, b) return a > b end)
  total = total + weigh(words, function(w) return #w + string.byte(w, 2) end)
  local records = {}
  for i = 0, 2999 do
    records[i + 1] = {next_random() % 1000, i}
  end
  table.sort(records, function(a, b)
    if a[1] ~= b[1] then return a[1] < b[1] end
    return a[2] < b[2]
  end)
  total = total + weigh(records, function(r) return r[2] end)
  local by_id = {}
  for i = 1, #records do
    by_id[i] = records[i]
  end
  table.sort(by_id, function(a, b) return a[2] * 7 % 3001 > b[2] * 7 % 3001 end)
  total = total + weigh(by_id, function(r) return r[1] end)
end

local function finish()
  print("checksum " .. total)
end

for _ = 1, 40 do
  step()
end
finish()
