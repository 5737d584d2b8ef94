-- Float loops: the Mandelbrot set on a grid, counting the points inside.

local function mandelbrot(size, limit)
  local inside = 0
  local escaped = 0
  for py = 0, size - 1 do
    local ci = 2.0 * py / size - 1.0
    for px = 0, size - 1 do
      local cr = 2.5 * px / size - 2.0
      local zr = 0.0
      local zi = 0.0
      local n = 0
      while n < limit and zr * zr + zi * zi <= 4.0 do
        local t = zr * zr - zi * zi + cr
        zi = 2.0 * zr * zi + ci
        zr = t
        n = n + 1
      end
      if n == limit then
        inside = inside + 1
      else
        escaped = escaped + n
      end
    end
  end
  return inside, escaped
end

local inside, escaped = mandelbrot(320, 60)
print("checksum " .. inside .. " " .. escaped)
