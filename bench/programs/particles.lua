-- Particles as lists of floats: gravity, drag, bouncing on the floor and walls,
-- and respawning from an emitter when their life runs out, as a game's sparks,
-- smoke and debris are.

local COUNT = 1500
local WIDTH = 320.0
local FLOOR = 180.0
local GRAVITY = 0.25
local DRAG = 0.99
local seed = 31337
local particles = {}
local bounces, respawns = 0, 0

local function random_unit()
  seed = (seed * 1103515245 + 12345) % 2147483648
  return seed / 2147483648.0
end

-- Python's int() of a float: toward zero.
local function truncate(value)
  if value >= 0 then return math.floor(value) end
  return math.ceil(value)
end

local function emit(p)
  p[1] = 160.0
  p[2] = 40.0
  p[3] = random_unit() * 6.0 - 3.0
  p[4] = random_unit() * -5.0
  p[5] = 60 + truncate(random_unit() * 120.0)
end

for _ = 1, COUNT do
  local p = {0.0, 0.0, 0.0, 0.0, 0}
  emit(p)
  particles[#particles + 1] = p
end

local function tick()
  for _, p in ipairs(particles) do
    local vx = p[3] * DRAG
    local vy = p[4] * DRAG + GRAVITY
    local x = p[1] + vx
    local y = p[2] + vy
    if y > FLOOR then
      y = FLOOR - (y - FLOOR) * 0.5
      vy = -vy * 0.6
      bounces = bounces + 1
    end
    if x < 0.0 then
      x = -x
      vx = -vx
    elseif x > WIDTH then
      x = WIDTH * 2.0 - x
      vx = -vx
    end
    p[1] = x
    p[2] = y
    p[3] = vx
    p[4] = vy
    p[5] = p[5] - 1
    if p[5] <= 0 then
      emit(p)
      respawns = respawns + 1
    end
  end
end

for _ = 1, 900 do tick() end
local total = 0
for _, p in ipairs(particles) do
  total = total + truncate(p[1] * 10.0) + truncate(p[2] * 10.0) + p[5]
end
print("checksum " .. total .. " " .. bounces .. " " .. respawns)
