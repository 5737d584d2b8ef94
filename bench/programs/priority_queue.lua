-- Shortest paths over a weighted grid with a binary heap of (cost, cell) tuples,
-- pushed and popped by hand: the open list of a game's path finder. Tuples are
-- two-item tables, ordered as Python orders tuples.

local WIDTH, HEIGHT = 48, 48
local seed = 99
local weights = {}
for _ = 1, WIDTH * HEIGHT do
  seed = (seed * 1103515245 + 12345) % 2147483648
  weights[#weights + 1] = 1 + seed % 9
end

local total_cost, total_pops = 0, 0

local function less(a, b)
  if a[1] ~= b[1] then return a[1] < b[1] end
  return a[2] < b[2]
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
  local last = heap[#heap]
  heap[#heap] = nil
  local count = #heap
  if count > 0 then
    local i = 1
    while true do
      local child = 2 * i
      if child > count then break end
      if child + 1 <= count and less(heap[child + 1], heap[child]) then
        child = child + 1
      end
      if not less(heap[child], last) then break end
      heap[i] = heap[child]
      i = child
    end
    heap[i] = last
  end
  return top
end

local STEPS = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}

local function shortest_paths(source)
  local best = {}
  for i = 1, WIDTH * HEIGHT do best[i] = 1000000000 end
  best[source + 1] = 0
  local heap = {{0, source}}
  while #heap > 0 do
    local item = pop(heap)
    local cost, cell = item[1], item[2]
    total_pops = total_pops + 1
    if cost <= best[cell + 1] then
      local x = cell % WIDTH
      local y = cell // WIDTH
      for _, step in ipairs(STEPS) do
        local nx = x + step[1]
        local ny = y + step[2]
        if 0 <= nx and nx < WIDTH and 0 <= ny and ny < HEIGHT then
          local other = ny * WIDTH + nx
          local next_cost = cost + weights[other + 1]
          if next_cost < best[other + 1] then
            best[other + 1] = next_cost
            push(heap, {next_cost, other})
          end
        end
      end
    end
  end
  return best
end

for ticks = 0, 39 do
  local best = shortest_paths((ticks * 379) % (WIDTH * HEIGHT))
  for _, cost in ipairs(best) do
    total_cost = total_cost + cost
  end
end
print("checksum " .. total_cost .. " " .. total_pops)
