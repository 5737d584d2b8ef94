-- Breadth-first search over a grid of walls and floor, from one cell to every
-- reachable cell, with a list as the queue: a game's flood fill for reachability,
-- distance maps and line-of-movement. Coordinates are 0-based as in the Python
-- program; rows and cells are read one past them.

local WIDTH, HEIGHT = 120, 80
local seed = 2024
local grid = {}
for y = 0, HEIGHT - 1 do
  local row = {}
  for x = 0, WIDTH - 1 do
    seed = (seed * 1103515245 + 12345) % 2147483648
    local border = x == 0 or y == 0 or x == WIDTH - 1 or y == HEIGHT - 1
    row[x + 1] = (border or (seed // 65536) % 100 < 28) and 1 or 0
  end
  grid[y + 1] = row
end

local reached_total, distance_total, farthest_total = 0, 0, 0

local function search(start_x, start_y)
  local distance = {}
  for y = 1, HEIGHT do
    local row = {}
    for x = 1, WIDTH do row[x] = -1 end
    distance[y] = row
  end
  distance[start_y + 1][start_x + 1] = 0
  local queue = {{start_x, start_y}}
  local head = 1
  while head <= #queue do
    local cell = queue[head]
    local x, y = cell[1], cell[2]
    head = head + 1
    local d = distance[y + 1][x + 1] + 1
    local around = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}
    for _, next_cell in ipairs(around) do
      local nx, ny = next_cell[1], next_cell[2]
      if grid[ny + 1][nx + 1] == 0 and distance[ny + 1][nx + 1] < 0 then
        distance[ny + 1][nx + 1] = d
        queue[#queue + 1] = {nx, ny}
      end
    end
  end
  return distance, #queue
end

for ticks = 1, 30 do
  local start_x = 1 + (ticks * 37) % (WIDTH - 2)
  local start_y = 1 + (ticks * 23) % (HEIGHT - 2)
  grid[start_y + 1][start_x + 1] = 0
  local distance, reached = search(start_x, start_y)
  reached_total = reached_total + reached
  local farthest = 0
  for _, row in ipairs(distance) do
    for _, d in ipairs(row) do
      if d > 0 then
        distance_total = distance_total + d
        if d > farthest then farthest = d end
      end
    end
  end
  farthest_total = farthest_total + farthest
end
print("checksum " .. reached_total .. " " .. distance_total .. " " .. farthest_total)
