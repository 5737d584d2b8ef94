-- Integer loops: nested counting loops with arithmetic, modulo and bit operations.

local function mix(rounds)
  local total = 0
  for i = 0, rounds - 1 do
    local n = i
    for j = 0, 19 do
      n = (n * 31 + j) % 1000003
      total = total + (n & 255)
      total = total ~ (j << 3)
    end
  end
  return total
end

local function collatz(limit)
  local longest = 0
  for start = 1, limit - 1 do
    local n = start
    local steps = 0
    while n ~= 1 do
      if n % 2 == 0 then
        n = n // 2
      else
        n = 3 * n + 1
      end
      steps = steps + 1
    end
    if steps > longest then
      longest = steps
    end
  end
  return longest
end

print("checksum " .. mix(150000) .. " " .. collatz(60000))
