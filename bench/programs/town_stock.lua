-- Towns' stores kept as tables of tables (town -> item -> count), changed,
-- walked, and a log of what each town made: the inventories and crafting books
-- of a trading game.

local TOWNS = {"ash", "birch", "cedar", "dale", "elm", "fern", "glen", "holt"}
local RAW = {"wood", "iron", "stone", "wool", "clay", "herb"}
local RECIPES = {
  plank = {wood = 2},
  nail = {iron = 1},
  brick = {clay = 3},
  cloth = {wool = 2, herb = 1},
  chair = {plank = 4, nail = 6},
  wall = {brick = 8, stone = 4},
  tent = {cloth = 3, plank = 2, nail = 2},
  potion = {herb = 3, clay = 1},
}
local CRAFTED = {"plank", "nail", "brick", "cloth", "chair", "wall", "tent", "potion"}
local TICKS, STEPS_PER_TICK = 50, 5000
local seed = 31337

local function next_random(limit)
  seed = (seed * 1103515245 + 12345) % 2147483648
  return (seed // 65536) % limit
end

local stock = {}
for _, town in ipairs(TOWNS) do stock[town] = {} end
local made_log = {}
local crafts, trades = 0, 0

for _ = 1, TICKS * STEPS_PER_TICK do
  local town = TOWNS[next_random(#TOWNS) + 1]
  local store = stock[town]
  local action = next_random(5)
  if action < 2 then
    local item = RAW[next_random(#RAW) + 1]
    store[item] = (store[item] or 0) + 1 + next_random(3)
  elseif action < 4 then
    local name = CRAFTED[next_random(#CRAFTED) + 1]
    local recipe = RECIPES[name]
    local can_make = true
    for part, need in pairs(recipe) do
      if (store[part] or 0) < need then
        can_make = false
        break
      end
    end
    if can_make then
      for part, need in pairs(recipe) do store[part] = store[part] - need end
      store[name] = (store[name] or 0) + 1
      local made = made_log[town]
      if not made then
        made = {}
        made_log[town] = made
      end
      made[name] = (made[name] or 0) + 1
      crafts = crafts + 1
    end
  else
    local other = stock[TOWNS[next_random(#TOWNS) + 1]]
    for item, count in pairs(store) do
      if count >= 4 then
        local moved = count // 2
        store[item] = count - moved
        other[item] = (other[item] or 0) + moved
        trades = trades + 1
      end
    end
  end
end

local weights = {}
local weight = 1
for _, list in ipairs({RAW, CRAFTED}) do
  for _, name in ipairs(list) do
    weights[name] = weight
    weight = weight + 1
  end
end
local total = 0
for town_weight, town in ipairs(TOWNS) do
  for item, count in pairs(stock[town]) do total = total + count * weights[item] * town_weight end
  for name, count in pairs(made_log[town] or {}) do total = total + count * weights[name] * town_weight * 7 end
end
print("checksum " .. crafts .. " " .. trades .. " " .. total)
