-- A simulation's event queue: {time, priority, sequence, kind} records in a
-- binary heap kept by hand and ordered field by field, many events at the same
-- time and priority, each handled event scheduling the next ones.

local KINDS = {"move", "spawn", "decay", "alarm", "wander"}
local TICKS, EVENTS_PER_TICK = 50, 4000
local seed = 5150

local function next_random(limit)
  seed = (seed * 1103515245 + 12345) % 2147483648
  return (seed // 65536) % limit
end

local function less(a, b)
  if a[1] ~= b[1] then return a[1] < b[1] end
  if a[2] ~= b[2] then return a[2] < b[2] end
  if a[3] ~= b[3] then return a[3] < b[3] end
  return a[4] < b[4]
end

local function push(heap, item)
  local i = #heap + 1
  heap[i] = item
  while i > 1 do
    local parent = i // 2
    if not less(item, heap[parent]) then break end
    heap[i] = heap[parent]
    i = parent
  end
  heap[i] = item
end

local function pop(heap)
  local top = heap[1]
  local count = #heap - 1
  local last = heap[#heap]
  heap[#heap] = nil
  if count > 0 then
    local i = 1
    while true do
      local child = 2 * i
      if child > count then break end
      if child + 1 <= count and less(heap[child + 1], heap[child]) then child = child + 1 end
      if not less(heap[child], last) then break end
      heap[i] = heap[child]
      i = child
    end
    heap[i] = last
  end
  return top
end

local queue = {}
local sequence = 0
for _ = 1, 200 do
  local time = next_random(50)
  local priority = next_random(3)
  push(queue, {time, priority, sequence, KINDS[next_random(#KINDS) + 1]})
  sequence = sequence + 1
end

local handled, checksum = 0, 0
local counts = {}
for _ = 1, TICKS * EVENTS_PER_TICK do
  local event = pop(queue)
  local time, priority, number, kind = event[1], event[2], event[3], event[4]
  handled = handled + 1
  counts[kind] = (counts[kind] or 0) + 1
  checksum = (checksum * 31 + time * 7 + priority * 3 + number) % 1000000007
  if kind == "spawn" or #queue < 200 then
    for _ = 1, 2 do
      local at = time + 1 + next_random(20)
      local p = next_random(3)
      push(queue, {at, p, sequence, KINDS[next_random(#KINDS) + 1]})
      sequence = sequence + 1
    end
  elseif kind ~= "decay" then
    local at = time + next_random(10)
    push(queue, {at, next_random(3), sequence, kind})
    sequence = sequence + 1
  end
end
print("checksum " .. handled .. " " .. #queue .. " " .. checksum .. " " .. counts.move .. " " .. counts.alarm)
