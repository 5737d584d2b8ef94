-- A game's timer queue: event records (tables) in a binary heap ordered by due
-- tick and then by the order they were scheduled, popped when due and handled
-- by kind, each handler scheduling what follows from it.

local KINDS = {"spawn", "move", "attack", "heal", "expire"}
local DELAYS = {spawn = 7, move = 2, attack = 3, heal = 5, expire = 11}
local queue = {}
local handled = {}
local seq, now = 0, 0
local seed = 31337
local checksum = 0

local function next_random(limit)
  seed = (seed * 1103515245 + 12345) % 2147483648
  return (seed // 65536) % limit
end

local function earlier(a, b)
  if a.due ~= b.due then return a.due < b.due end
  return a.seq < b.seq
end

local function schedule(kind, target, delay)
  seq = seq + 1
  local record = {due = now + delay, seq = seq, kind = kind, target = target}
  local i = #queue + 1
  queue[i] = record
  while i > 1 do
    local parent = i // 2
    if not earlier(record, queue[parent]) then break end
    queue[i] = queue[parent]
    i = parent
  end
  queue[i] = record
end

local function pop()
  local top = queue[1]
  local last = queue[#queue]
  queue[#queue] = nil
  local count = #queue
  if count > 0 then
    local i = 1
    while true do
      local child = 2 * i
      if child > count then break end
      if child + 1 <= count and earlier(queue[child + 1], queue[child]) then child = child + 1 end
      if not earlier(queue[child], last) then break end
      queue[i] = queue[child]
      i = child
    end
    queue[i] = last
  end
  return top
end

local function handle(record)
  local kind = record.kind
  handled[kind] = (handled[kind] or 0) + 1
  checksum = (checksum * 31 + record.seq * (#kind + record.target)) % 1000000007
  if kind == "spawn" then
    schedule("move", record.target, DELAYS.move)
    schedule("expire", record.target, DELAYS.expire + next_random(20))
  elseif kind == "move" then
    if next_random(3) == 0 then
      schedule("attack", record.target, DELAYS.attack)
    elseif next_random(4) ~= 0 then
      schedule("move", record.target, DELAYS.move)
    end
  elseif kind == "attack" then
    schedule("heal", next_random(100), DELAYS.heal)
  end
end

local function tick()
  for _ = 1, 40 do schedule("spawn", next_random(100), next_random(DELAYS.spawn)) end
  while #queue > 0 and queue[1].due <= now do handle(pop()) end
  now = now + 1
end

for _ = 1, 400 do tick() end
local total = 0
for _, kind in ipairs(KINDS) do total = total * 1000 + (handled[kind] or 0) end
print("checksum " .. checksum .. " " .. total .. " " .. #queue .. " " .. seq)
