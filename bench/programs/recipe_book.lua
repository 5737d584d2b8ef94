-- A crafting workshop: recipes are records listing {item, amount} needs,
-- orders wait in a list taken from its front, stock is a table of counts, and
-- each finished job writes a log line.

local RECIPES = {
  {name = "plank", needs = {{"log", 1}}, makes = 4, time = 1},
  {name = "stick", needs = {{"plank", 2}}, makes = 4, time = 1},
  {name = "nail", needs = {{"iron", 1}}, makes = 8, time = 2},
  {name = "rope", needs = {{"fiber", 3}}, makes = 1, time = 2},
  {name = "ingot", needs = {{"ore", 2}, {"coal", 1}}, makes = 1, time = 4},
  {name = "iron", needs = {{"ingot", 1}}, makes = 2, time = 1},
  {name = "chest", needs = {{"plank", 8}, {"nail", 4}}, makes = 1, time = 5},
  {name = "ladder", needs = {{"stick", 7}, {"rope", 2}}, makes = 1, time = 3},
  {name = "bucket", needs = {{"iron", 3}}, makes = 1, time = 3},
  {name = "cart", needs = {{"plank", 12}, {"iron", 6}, {"rope", 2}, {"nail", 16}}, makes = 1, time = 9},
}
local RAW = {"log", "fiber", "ore", "coal"}

local function find_recipe(book, name)
  for _, recipe in ipairs(book) do
    if recipe.name == name then
      return recipe
    end
  end
  return nil
end

local function missing_for(recipe, stock, times)
  local missing = {}
  for _, need in ipairs(recipe.needs) do
    local item, amount = need[1], need[2]
    local have = stock[item] or 0
    if have < amount * times then
      missing[#missing + 1] = {item, amount * times - have}
    end
  end
  return missing
end

local function craft(recipe, stock, times)
  for _, need in ipairs(recipe.needs) do
    stock[need[1]] = (stock[need[1]] or 0) - need[2] * times
  end
  local made = recipe.makes * times
  stock[recipe.name] = (stock[recipe.name] or 0) + made
  return made
end

local function plan(book, stock, wanted, times, orders, depth)
  local recipe = find_recipe(book, wanted)
  if recipe == nil or depth > 4 then
    return false
  end
  for _, miss in ipairs(missing_for(recipe, stock, times)) do
    local item, short = miss[1], miss[2]
    local sub = find_recipe(book, item)
    if sub == nil then
      return false
    end
    local batches = (short + sub.makes - 1) // sub.makes
    if not plan(book, stock, item, batches, orders, depth + 1) then
      return false
    end
  end
  orders[#orders + 1] = {wanted, times}
  craft(recipe, stock, times)
  return true
end

local function main()
  local stock = {}
  for _, name in ipairs(RAW) do
    stock[name] = 0
  end
  local log = {}
  local made_total, failed = 0, 0
  local seed = 99
  local names = {}
  for _, r in ipairs(RECIPES) do
    if r.makes <= 2 then names[#names + 1] = r.name end
  end
  local queue = {}
  local clock = 0
  for tick = 0, 39999 do
    seed = (seed * 75 + 74) % 65537
    local raw = RAW[seed % #RAW + 1]
    stock[raw] = (stock[raw] or 0) + 1 + seed % 5
    if tick % 3 == 0 then
      queue[#queue + 1] = names[seed % #names + 1]
    end
    if #queue > 0 and tick % 2 == 1 then
      local wanted = table.remove(queue, 1)
      local orders = {}
      local trial = {}
      for k, v in pairs(stock) do trial[k] = v end
      if plan(RECIPES, trial, wanted, 1, orders, 0) then
        for _, order in ipairs(orders) do
          local item, times = order[1], order[2]
          local recipe = find_recipe(RECIPES, item)
          local made = craft(recipe, stock, times)
          made_total = made_total + made
          clock = clock + recipe.time * times
          if #log < 2000 then
            log[#log + 1] = string.format("[%06d] %s x%d", clock, item, made)
          else
            log[clock % 2000 + 1] = string.format("%s done at %d", item, clock)
          end
        end
      else
        failed = failed + 1
        if failed % 4 == 0 then
          table.insert(queue, 1, wanted)
        else
          queue[#queue + 1] = wanted
        end
        if #queue > 30 then
          table.remove(queue, 1)
        end
      end
    end
  end
  local text = table.concat(log, "\n")
  local check = 0
  for k = 1, math.min(5000, #text) do
    check = (check * 31 + text:byte(k)) % 1000000007
  end
  local items = {}
  for item, count in pairs(stock) do
    if count > 0 then items[#items + 1] = item end
  end
  table.sort(items)
  for _, item in ipairs(items) do
    print(string.format("%-8s%8d", item, stock[item]))
  end
  print("made " .. made_total .. " failed " .. failed .. " queued " .. #queue .. " log " .. #log .. " " .. check)
end

main()
