-- An event scheduler: events are {time, seq, kind, target} records kept in a
-- sorted list (a binary search finds where each is inserted, the front is
-- taken next), handlers are functions looked up by kind, and the units they
-- act on are tables.

local function before(a, b)
  if a[1] ~= b[1] then return a[1] < b[1] end
  return a[2] < b[2]
end

local function schedule(queue, event)
  local lo, hi = 1, #queue + 1
  while lo < hi do
    local mid = (lo + hi) // 2
    if before(queue[mid], event) then
      lo = mid + 1
    else
      hi = mid
    end
  end
  table.insert(queue, lo, event)
end

local function on_move(world, now, target)
  local unit = world.units[target + 1]
  unit.x = (unit.x + unit.speed) % 1000
  return {{now + 3, "move", target}}
end

local function on_attack(world, now, target)
  local unit = world.units[target + 1]
  local other = world.units[(target * 7 + now) % #world.units + 1]
  local follow = {{now + 5 + target % 4, "attack", target}}
  if other.hp > 0 then
    other.hp = other.hp - unit.power
    if other.hp <= 0 then
      world.deaths = world.deaths + 1
      follow[#follow + 1] = {now + 20, "spawn", other.id}
    end
  end
  return follow
end

local function on_spawn(world, now, target)
  local unit = world.units[target + 1]
  unit.hp = 30 + target % 20
  world.spawns = world.spawns + 1
  return {}
end

local function on_tick(world, now, target)
  local alive = 0
  for _, unit in ipairs(world.units) do
    if unit.hp > 0 then alive = alive + 1 end
  end
  world.alive_log[#world.alive_log + 1] = alive
  return {{now + 50, "tick", 0}}
end

local HANDLERS = {move = on_move, attack = on_attack, spawn = on_spawn, tick = on_tick}

local function main()
  local units = {}
  for i = 0, 119 do
    units[#units + 1] = {id = i, x = i * 8, hp = 30 + i % 20, speed = 1 + i % 5, power = 2 + i % 7}
  end
  local world = {units = units, deaths = 0, spawns = 0, alive_log = {}}
  local queue = {}
  local seq = 0
  for i = 0, #units - 1 do
    seq = seq + 1
    schedule(queue, {i % 3, seq, "move", i})
    seq = seq + 1
    schedule(queue, {i % 5, seq, "attack", i})
  end
  seq = seq + 1
  schedule(queue, {0, seq, "tick", 0})
  local handled = {}
  local now = 0
  while #queue > 0 and now < 3000 do
    local event = table.remove(queue, 1)
    now = event[1]
    local kind, target = event[3], event[4]
    handled[kind] = (handled[kind] or 0) + 1
    local handler = HANDLERS[kind]
    for _, follow in ipairs(handler(world, now, target)) do
      seq = seq + 1
      schedule(queue, {follow[1], seq, follow[2], follow[3]})
    end
  end
  local positions = 0
  for _, unit in ipairs(units) do positions = positions + unit.x end
  local kinds = {}
  for kind in pairs(handled) do kinds[#kinds + 1] = kind end
  table.sort(kinds)
  for _, kind in ipairs(kinds) do
    print(kind .. ": " .. handled[kind])
  end
  print("deaths " .. world.deaths .. " spawns " .. world.spawns .. " pending " .. #queue)
  local alive = 0
  for _, a in ipairs(world.alive_log) do alive = alive + a end
  print("positions " .. positions .. " alive " .. alive .. " now " .. now)
end

main()
