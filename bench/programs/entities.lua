-- A game-like workload: a thousand entities that move, bounce off the walls, bump
-- into each other through a grid of cells, lose health and come back.

local WIDTH = 640.0
local HEIGHT = 360.0
local CELL = 32.0
local seed = 77
local entities = {}
local hits = 0
local respawns = 0

local function random_unit()
  seed = (seed * 1103515245 + 12345) % 2147483648
  return seed / 2147483648.0
end

local function spawn(kind)
  local x = random_unit() * WIDTH
  local y = random_unit() * HEIGHT
  local vx = random_unit() * 4.0 - 2.0
  local vy = random_unit() * 4.0 - 2.0
  return {x = x, y = y, vx = vx, vy = vy, hp = 100, kind = kind}
end

for i = 0, 999 do
  entities[#entities + 1] = spawn(i % 4)
end

local function move(e)
  local x = e.x + e.vx
  local y = e.y + e.vy
  if x < 0.0 or x > WIDTH then
    e.vx = -e.vx
    x = math.min(math.max(x, 0.0), WIDTH)
  end
  if y < 0.0 or y > HEIGHT then
    e.vy = -e.vy
    y = math.min(math.max(y, 0.0), HEIGHT)
  end
  e.x = x
  e.y = y
end

-- Python keys the cells by a tuple; Lua tables key by identity, so the two
-- coordinates are joined into one integer key, and the cells are visited in the
-- order they were first filled, as Python's dict keeps them.
local function tick()
  local cells = {}
  local order = {}
  for i = 1, #entities do
    local e = entities[i]
    move(e)
    local cell = math.floor(e.x // CELL) * 1000 + math.floor(e.y // CELL)
    local members = cells[cell]
    if members then
      members[#members + 1] = i
    else
      cells[cell] = {i}
      order[#order + 1] = cell
    end
  end
  for _, cell in ipairs(order) do
    local members = cells[cell]
    if #members >= 2 then
      for _, a in ipairs(members) do
        local ea = entities[a]
        for _, b in ipairs(members) do
          if a < b then
            local eb = entities[b]
            local dx = ea.x - eb.x
            local dy = ea.y - eb.y
            if dx * dx + dy * dy < 64.0 and ea.kind ~= eb.kind then
              ea.hp = ea.hp - 7
              eb.hp = eb.hp - 5
              hits = hits + 1
            end
          end
        end
      end
    end
  end
  for i = 1, #entities do
    if entities[i].hp <= 0 then
      entities[i] = spawn(entities[i].kind)
      respawns = respawns + 1
    end
  end
end

local function finish()
  local total = 0
  for _, e in ipairs(entities) do
    total = total + math.floor(e.x) + math.floor(e.y) + e.hp
  end
  print("checksum " .. total .. " " .. hits .. " " .. respawns)
end

for _ = 1, 300 do
  tick()
end
finish()
