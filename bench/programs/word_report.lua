-- A word-count report: generated sentences split into words, folded to lower
-- case and stripped of punctuation, counted in a table, then the words ordered
-- by count and by name and the top of the list formatted as a report.

local WORDS = {"The", "knight", "rides", "north", "to", "the", "castle", "where", "a", "dragon",
               "sleeps", "under", "gold", "and", "old", "bones", "Quest", "log", "updated", "village",
               "merchant", "sells", "potions", "swords", "shields", "for", "coins", "night", "falls"}
local MARKS = {"", "", "", ",", ".", "!"}
local seed = 777
local report_total, top_total = 0, 0

local function next_random(limit)
  seed = (seed * 1103515245 + 12345) % 2147483648
  return (seed // 65536) % limit
end

local function make_text(lines)
  local out = {}
  for _ = 1, lines do
    local parts = {}
    for _ = 1, 6 + next_random(8) do
      local word = WORDS[next_random(#WORDS) + 1]
      parts[#parts + 1] = word .. MARKS[next_random(#MARKS) + 1]
    end
    out[#out + 1] = table.concat(parts, " ")
  end
  return out
end

local TEXT = make_text(400)

local function tick()
  local counts = {}
  local words = {}
  for _, line in ipairs(TEXT) do
    for word in line:gmatch("%S+") do
      word = word:gsub("^[.,!]+", ""):gsub("[.,!]+$", ""):lower()
      if word ~= "" then
        local count = counts[word]
        if not count then words[#words + 1] = word end
        counts[word] = (count or 0) + 1
      end
    end
  end
  table.sort(words, function(a, b)
    local ca, cb = counts[a], counts[b]
    if ca ~= cb then return ca > cb end
    return a < b
  end)
  local lines = {}
  for k = 1, math.min(12, #words) do
    local word = words[k]
    lines[#lines + 1] = string.format("%-10s%6d", word, counts[word])
    top_total = top_total + counts[word] * #word
  end
  local report = table.concat(lines, "\n")
  report_total = report_total + #report + #words[1] + #words[#words]
end

for _ = 1, 120 do tick() end
print("checksum " .. report_total .. " " .. top_total)
