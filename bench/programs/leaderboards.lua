-- Records sorted the way a game's leaderboards and menus sort them: by score,
-- by team, negated score and name, by name; rows of (time, id) sorted by both
-- fields and by time alone. table.sort is not stable, so ties fall back to the
-- position before the sort, as a stable sort keeps them.

local TEAMS = {"red", "blue", "green", "gold", "grey"}
local NAMES = {"ada", "bo", "cy", "dee", "eli", "fay", "gus", "hal", "ivy", "jo"}
local COUNT = 3000
local ROUNDS = 12
local seed = 8080

local function next_random(limit)
  seed = (seed * 1103515245 + 12345) % 2147483648
  return (seed // 65536) % limit
end

local records = {}
for k = 0, COUNT - 1 do
  local name = NAMES[next_random(#NAMES) + 1] .. next_random(100)
  local team = TEAMS[next_random(#TEAMS) + 1]
  local score = next_random(500)
  records[#records + 1] = {id = k, name = name, team = team, score = score, time = next_random(10000) / 100.0}
end

local function copy(list)
  local out = {}
  for i = 1, #list do out[i] = list[i] end
  return out
end

local function sample(ordered, field)
  local total = 0
  for i = 1, #ordered, 7 do total = total + i * ordered[i][field] end
  return total
end

local checksum = 0
for _ = 1, ROUNDS do
  for _, record in ipairs(records) do
    record.score = record.score + next_random(7) - 3
    record.time = next_random(10000) / 100.0
  end
  local by_score = copy(records)
  table.sort(by_score, function(a, b)
    if a.score ~= b.score then return a.score > b.score end
    return a.id < b.id
  end)
  local by_team = copy(records)
  table.sort(by_team, function(a, b)
    if a.team ~= b.team then return a.team < b.team end
    if a.score ~= b.score then return a.score > b.score end
    if a.name ~= b.name then return a.name < b.name end
    return a.id < b.id
  end)
  local by_name = copy(records)
  table.sort(by_name, function(a, b)
    if a.name ~= b.name then return a.name < b.name end
    return a.id < b.id
  end)
  local rows = {}
  for i, record in ipairs(records) do rows[i] = {record.time, record.id} end
  table.sort(rows, function(a, b)
    if a[1] ~= b[1] then return a[1] > b[1] end
    return a[2] > b[2]
  end)
  -- rows is now in descending order; a stable sort by time keeps equal times in
  -- that order, which is descending id.
  local fastest = copy(rows)
  table.sort(fastest, function(a, b)
    if a[1] ~= b[1] then return a[1] < b[1] end
    return a[2] > b[2]
  end)
  checksum = checksum + sample(by_score, "id") + sample(by_team, "id") + sample(by_name, "id")
  checksum = checksum + sample(rows, 2) + sample(fastest, 2)
end
print("checksum " .. checksum)
