-- Integer loops with a dict memo: the lengths of Collatz chains, each chain
-- walked until it meets a start already known, as a game caches path costs or
-- score tables between ticks.

local MEMO_LIMIT = 200000
local memo = {[1] = 1}
local memo_size = 1
local next_start = 2
local total_length, longest, longest_start = 0, 0, 1

local function chain_length(n)
  local steps = 0
  local walked = {}
  while memo[n] == nil do
    walked[#walked + 1] = n
    if n % 2 == 0 then
      n = n // 2
    else
      n = 3 * n + 1
    end
    steps = steps + 1
  end
  local length = memo[n]
  for k = #walked, 1, -1 do
    length = length + 1
    local value = walked[k]
    if value < MEMO_LIMIT then
      if memo[value] == nil then memo_size = memo_size + 1 end
      memo[value] = length
    end
  end
  return length
end

for _ = 1, 40 do
  for n = next_start, next_start + 2499 do
    local length = chain_length(n)
    total_length = total_length + length
    if length > longest then
      longest = length
      longest_start = n
    end
  end
  next_start = next_start + 2500
end
print("checksum " .. total_length .. " " .. longest .. " " .. longest_start .. " " .. memo_size)
