-- Records kept as dicts and updated through field names chosen at run time:
-- a party's stats changed by a stream of events, levels gained, and the best
-- record found each tick, as a game's save data and RPG sheets are handled.

local FIELDS = {"hp", "mana", "gold", "xp", "strength", "agility"}
local NAMES = {"ada", "bo", "cy", "dee", "eli", "fay", "gus", "hal"}
local seed = 777
local records = {}
for k = 0, 399 do
  records[#records + 1] = {name = NAMES[k % #NAMES + 1] .. tostring(k), level = 1, hp = 50, mana = 20,
                           gold = 0, xp = 0, strength = 5, agility = 5}
end
local level_ups, best_total = 0, 0

local function next_random(limit)
  seed = (seed * 1103515245 + 12345) % 2147483648
  return (seed // 65536) % limit
end

local function apply_event(record, field, amount)
  record[field] = record[field] + amount
  if record.xp >= 100 * record.level then
    record.xp = record.xp - 100 * record.level
    record.level = record.level + 1
    record.strength = record.strength + 1
    record.hp = 50 + 10 * record.level
    level_ups = level_ups + 1
  end
  if record.hp < 0 then
    record.hp = 1
    record.gold = record.gold // 2
  end
end

local function tick()
  for _ = 1, 3000 do
    local record = records[next_random(#records) + 1]
    local field = FIELDS[next_random(#FIELDS) + 1]
    local amount = next_random(21) - 6
    apply_event(record, field, amount)
  end
  local best = nil
  local best_score = -1
  for _, record in ipairs(records) do
    local score = record.gold + record.xp + record.level * 10
    if score > best_score then
      best_score = score
      best = record
    end
  end
  best_total = best_total + best_score + #best.name
end

for _ = 1, 300 do tick() end
local total = 0
for _, record in ipairs(records) do
  for _, field in ipairs(FIELDS) do total = total + record[field] end
  total = total + record.level
end
print("checksum " .. total .. " " .. level_ups .. " " .. best_total)
