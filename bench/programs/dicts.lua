-- Dict updates: counters under int keys and under string keys built while running.

local seed = 12345
local counts = {}
local names = {}

local function step()
  local s = seed
  for i = 0, 19999 do
    s = (s * 1103515245 + 12345) % 2147483648
    local k = s % 1000
    counts[k] = (counts[k] or 0) + 1
    local key = "item" .. tostring(s % 500)
    if names[key] ~= nil then
      names[key] = names[key] + k
    else
      names[key] = k
    end
    if i % 64 == 0 and counts[k] ~= nil then
      counts[k] = nil
    end
  end
  seed = s
end

local function finish()
  local total, ncounts, nnames = 0, 0, 0
  for k, v in pairs(counts) do
    total = total + k * v
    ncounts = ncounts + 1
  end
  for key, v in pairs(names) do
    total = total + #key * v
    nnames = nnames + 1
  end
  print("checksum " .. total .. " " .. ncounts .. " " .. nnames)
end

for _ = 1, 60 do
  step()
end
finish()
