-- Path finding on a tile map drawn as strings: breadth-first search with a list
-- used as a queue, visited cells and parents keyed by cell number, the path
-- rebuilt by inserting at the front, and a greedy best-first search that keeps
-- its open list sorted.

local DIRECTIONS = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}

local function make_map(width, height, seed)
  local rows = {}
  for y = 0, height - 1 do
    local row = ""
    for x = 0, width - 1 do
      seed = (seed * 1664525 + 1013904223) % 4294967296
      if x == 0 or y == 0 or x == width - 1 or y == height - 1 then
        row = row .. "#"
      elseif (seed >> 16) % 100 < 22 and not (x % 8 == 1 or y % 6 == 1) then
        row = row .. "#"
      else
        row = row .. "."
      end
    end
    rows[#rows + 1] = row
  end
  return rows
end

local function walkable(grid, x, y)
  return y >= 0 and y < #grid and x >= 0 and x < #grid[y + 1] and grid[y + 1]:sub(x + 1, x + 1) ~= "#"
end

local function key(x, y)
  return y * 1000 + x
end

local function breadth_first(grid, start, goal)
  local queue = {start}
  local came_from = {[key(start[1], start[2])] = false}
  local count = 1
  local goal_key = key(goal[1], goal[2])
  while #queue > 0 do
    local current = table.remove(queue, 1)
    local x, y = current[1], current[2]
    if x == goal[1] and y == goal[2] then
      break
    end
    for _, d in ipairs(DIRECTIONS) do
      local nx, ny = x + d[1], y + d[2]
      local k = key(nx, ny)
      if came_from[k] == nil and walkable(grid, nx, ny) then
        came_from[k] = key(x, y)
        count = count + 1
        queue[#queue + 1] = {nx, ny}
      end
    end
  end
  if came_from[goal_key] == nil then
    return 0, count
  end
  local path = {}
  local step = goal_key
  while step do
    table.insert(path, 1, step)
    step = came_from[step]
  end
  return #path, count
end

local function distance(ax, ay, bx, by)
  return math.abs(ax - bx) + math.abs(ay - by)
end

local function best_first(grid, start, goal)
  local open_list = {{distance(start[1], start[2], goal[1], goal[2]), 0, start[1], start[2]}}
  local seen = {[key(start[1], start[2])] = true}
  local order, expanded = 0, 0
  while #open_list > 0 do
    local current = table.remove(open_list, 1)
    expanded = expanded + 1
    local cx, cy = current[3], current[4]
    if cx == goal[1] and cy == goal[2] then
      return expanded
    end
    for _, d in ipairs(DIRECTIONS) do
      local nx, ny = cx + d[1], cy + d[2]
      if walkable(grid, nx, ny) and not seen[key(nx, ny)] then
        seen[key(nx, ny)] = true
        order = order + 1
        local entry = {distance(nx, ny, goal[1], goal[2]), order, nx, ny}
        local k = #open_list
        while k > 0 and open_list[k][1] > entry[1] do
          k = k - 1
        end
        table.insert(open_list, k + 1, entry)
      end
    end
  end
  return -expanded
end

local function main()
  local grid = make_map(60, 40, 7)
  local open_cells = {}
  for y, row in ipairs(grid) do
    for x = 1, #row do
      if row:sub(x, x) == "." then
        open_cells[#open_cells + 1] = {x - 1, y - 1}
      end
    end
  end
  local total_length, total_seen, total_expanded, unreachable = 0, 0, 0, 0
  for trip = 0, 119 do
    local start = open_cells[(trip * 97) % #open_cells + 1]
    local goal = open_cells[(trip * 389 + 11) % #open_cells + 1]
    local length, seen = breadth_first(grid, start, goal)
    if length == 0 then
      unreachable = unreachable + 1
    end
    total_length = total_length + length
    total_seen = total_seen + seen
    total_expanded = total_expanded + best_first(grid, start, goal)
  end
  print(grid[2]:sub(1, 30))
  print("open " .. #open_cells .. " trips 120 unreachable " .. unreachable)
  print("length " .. total_length .. " seen " .. total_seen .. " expanded " .. total_expanded)
end

main()
