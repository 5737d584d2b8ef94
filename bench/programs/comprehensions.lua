-- Comprehensions with the builtins that go with them, as the loops Lua writes them with.

local total = 0

local function step()
  for round = 0, 7 do
    local data = {}
    for i = 0, 1999 do
      data[#data + 1] = (i * 37 + round) % 1001
    end
    local squares = {}
    for _, x in ipairs(data) do
      if x % 3 ~= 0 then squares[#squares + 1] = x * x end
    end
    local table_ = {}
    local table_count = 0
    for _, x in ipairs(data) do
      if table_[x] == nil then table_count = table_count + 1 end
      table_[x] = x % 7
    end
    local unique = {}
    local unique_count = 0
    for _, x in ipairs(data) do
      local k = x % 97
      if not unique[k] then
        unique[k] = true
        unique_count = unique_count + 1
      end
    end
    local pairs_ = {}
    for i = 1, math.min(#data, #squares) do
      pairs_[i] = data[i] + squares[i]
    end
    local ranked = {}
    for i, x in ipairs(data) do
      if x > 500 then ranked[#ranked + 1] = (i - 1) * x end
    end
    local sum_squares = 0
    for _, v in ipairs(squares) do sum_squares = sum_squares + v end
    local sum_ranked = 0
    for _, v in ipairs(ranked) do sum_ranked = sum_ranked + v end
    local max_pairs, min_pairs = pairs_[1], pairs_[1]
    for _, v in ipairs(pairs_) do
      if v > max_pairs then max_pairs = v end
      if v < min_pairs then min_pairs = v end
    end
    local min_data, max_data = data[1], data[1]
    for _, v in ipairs(data) do
      if v < min_data then min_data = v end
      if v > max_data then max_data = v end
    end
    total = total + sum_squares % 1000003 + table_count + unique_count
    total = total + max_pairs + min_data + #ranked + sum_ranked % 997
    local any_big = false
    for _, x in ipairs(data) do
      if x > 999 then any_big = true end
    end
    if any_big then total = total + 1 end
    local all_positive = true
    for _, x in ipairs(data) do
      if not (x >= 0) then all_positive = false end
    end
    if all_positive then total = total + 2 end
    total = total + math.abs(min_pairs - max_data)
  end
end

local function finish()
  print("checksum " .. total)
end

for _ = 1, 60 do
  step()
end
finish()
