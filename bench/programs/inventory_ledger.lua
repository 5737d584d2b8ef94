-- A shop's ledger in string-keyed tables: stock and prices by item name, orders
-- as records naming an item and a quantity, restocking from suppliers' lists and
-- a tally of sales by category, with keys both literal and built from text.

local ITEMS = {"apple", "bread", "cheese", "arrow", "bow", "sword", "shield", "potion",
               "scroll", "rope", "torch", "lantern", "map", "compass", "boots", "cloak"}
local CATEGORIES = {apple = "food", bread = "food", cheese = "food", arrow = "weapon",
                    bow = "weapon", sword = "weapon", shield = "armour", potion = "magic",
                    scroll = "magic", rope = "tool", torch = "tool", lantern = "tool",
                    map = "tool", compass = "tool", boots = "armour", cloak = "armour"}
local prices, stock = {}, {}
for index, item in ipairs(ITEMS) do
  prices[item] = 3 + ((index - 1) * 7) % 40
  stock[item] = 10
end
local sales, refused = {}, {}
local seed = 2024
local money = 0

local function next_random(limit)
  seed = (seed * 1103515245 + 12345) % 2147483648
  return (seed // 65536) % limit
end

local function make_orders(count)
  local orders = {}
  for _ = 1, count do
    local item = ITEMS[next_random(#ITEMS) + 1]
    if next_random(8) == 0 then item = item .. "s" end
    orders[#orders + 1] = {item = item, qty = 1 + next_random(4), buyer = "b" .. next_random(50)}
  end
  return orders
end

local function restock()
  for _, item in ipairs(ITEMS) do
    if stock[item] < 5 then
      stock[item] = (stock[item] or 0) + 12
      prices[item] = prices[item] + 1
    elseif stock[item] > 30 and prices[item] > 2 then
      prices[item] = prices[item] - 1
    end
  end
end

local function tick()
  for _, order in ipairs(make_orders(60)) do
    local item = order.item
    local qty = order.qty
    if stock[item] == nil then
      refused[item] = (refused[item] or 0) + 1
    else
      if stock[item] < qty then qty = stock[item] end
      if qty ~= 0 then
        stock[item] = stock[item] - qty
        money = money + qty * prices[item]
        local key = CATEGORIES[item] .. ":" .. order.buyer
        sales[key] = (sales[key] or 0) + qty
      end
    end
  end
  restock()
end

local function sorted_keys(t)
  local keys = {}
  for k in pairs(t) do keys[#keys + 1] = k end
  table.sort(keys)
  return keys
end

for _ = 1, 2000 do tick() end
local total, count = 0, 0
for _, key in ipairs(sorted_keys(sales)) do
  total = (total * 17 + sales[key] * #key) % 1000000007
  count = count + 1
end
for _, item in ipairs(sorted_keys(refused)) do total = total + refused[item] end
print("checksum " .. total .. " " .. money .. " " .. count .. " " .. stock.sword .. " " .. prices.map)
