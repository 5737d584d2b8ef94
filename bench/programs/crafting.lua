-- Crafting recipes kept in dicts: an inventory of item counts, recipes naming what
-- they need and make, gathered resources each tick and as much crafted as the
-- inventory allows, in recipe order. Lua tables keep no order, so the recipe
-- names and each recipe's needs are listed in the order Python's dicts keep.

local RESOURCES = {"wood", "stone", "iron", "fiber", "coal", "water"}
local RECIPE_ORDER = {"plank", "stick", "rope", "ingot", "brick", "axe", "wall", "bucket", "torch", "house"}
local RECIPES = {
  plank = {needs = {{"wood", 1}}, makes = 4},
  stick = {needs = {{"plank", 2}}, makes = 4},
  rope = {needs = {{"fiber", 3}}, makes = 1},
  ingot = {needs = {{"iron", 2}, {"coal", 1}}, makes = 1},
  brick = {needs = {{"stone", 2}, {"water", 1}, {"coal", 1}}, makes = 2},
  axe = {needs = {{"stick", 2}, {"ingot", 1}, {"rope", 1}}, makes = 1},
  wall = {needs = {{"brick", 6}, {"plank", 2}}, makes = 1},
  bucket = {needs = {{"ingot", 3}}, makes = 1},
  torch = {needs = {{"stick", 1}, {"coal", 1}, {"fiber", 1}}, makes = 2},
  house = {needs = {{"wall", 4}, {"plank", 10}, {"torch", 2}}, makes = 1},
}
local seed = 4242
local inventory = {}
local crafted = {}
for _, name in ipairs(RESOURCES) do inventory[name] = 0 end
for _, name in ipairs(RECIPE_ORDER) do
  inventory[name] = 0
  crafted[name] = 0
end

local function next_random(limit)
  seed = (seed * 1103515245 + 12345) % 2147483648
  return (seed // 65536) % limit
end

local function can_make(needs)
  for _, need in ipairs(needs) do
    if inventory[need[1]] < need[2] then return false end
  end
  return true
end

local function tick()
  for _ = 1, 40 do
    local resource = RESOURCES[next_random(#RESOURCES) + 1]
    inventory[resource] = inventory[resource] + 1 + next_random(3)
  end
  for _ = 1, 10 do
    for _, name in ipairs(RECIPE_ORDER) do
      local recipe = RECIPES[name]
      local needs = recipe.needs
      if can_make(needs) then
        for _, need in ipairs(needs) do
          inventory[need[1]] = inventory[need[1]] - need[2]
        end
        inventory[name] = inventory[name] + recipe.makes
        crafted[name] = crafted[name] + 1
      end
    end
  end
  for _, name in ipairs(RECIPE_ORDER) do
    if inventory[name] > 20 then
      inventory[name] = inventory[name] // 2
    end
  end
end

for _ = 1, 3000 do tick() end
local total = 0
local weight = 1
for _, name in ipairs(RECIPE_ORDER) do
  total = total + crafted[name] * weight + inventory[name]
  weight = weight + 1
end
for _, name in ipairs(RESOURCES) do total = total + inventory[name] end
print("checksum " .. total .. " " .. crafted.house .. " " .. crafted.axe)
