-- Float matrices as nested lists, multiplied the plain triple-loop way, as a
-- game's transforms, influence maps or small neural steering nets would be.

local SIZE = 64
local checksum = 0

local function make_matrix(size, shift)
  local rows = {}
  for i = 0, size - 1 do
    local row = {}
    for j = 0, size - 1 do
      row[#row + 1] = ((i * 7 + j * 3 + shift) % 11) / 10.0 - 0.5
    end
    rows[#rows + 1] = row
  end
  return rows
end

local function multiply(a, b)
  local count = #a
  local inner = #b
  local width = #b[1]
  local result = {}
  for i = 1, count do
    local row_a = a[i]
    local row = {}
    for j = 1, width do
      row[j] = 0.0
    end
    for j = 1, width do
      local total = 0.0
      for k = 1, inner do
        total = total + row_a[k] * b[k][j]
      end
      row[j] = total
    end
    result[#result + 1] = row
  end
  return result
end

local left = make_matrix(SIZE, 1)
local right = make_matrix(SIZE, 4)

for ticks = 1, 12 do
  local product = multiply(left, right)
  local square = multiply(product, make_matrix(SIZE, ticks))
  for _, row in ipairs(square) do
    for _, value in ipairs(row) do
      checksum = checksum + math.floor(value * 1000.0)
    end
  end
end
print("checksum " .. checksum)
