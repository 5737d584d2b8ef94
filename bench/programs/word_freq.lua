-- Word frequencies over generated quest text: lines split into words, each word
-- stripped of punctuation and folded to lower case, counted beside letter and
-- word-pair counts, and a report of the most common words.

local WORDS = {"the", "knight", "rode", "north", "to", "find", "a", "dragon", "and", "its",
  "gold", "but", "forest", "was", "dark", "cold", "wolves", "howled", "while",
  "Merlin", "watched", "from", "tower", "of", "glass", "Arthur", "drew", "sword",
  "castle", "gate", "opened", "slowly", "village", "fire", "burned", "night", "long",
  "quest", "ended", "in", "song", "river", "crossed", "bridge", "stone", "old"}
local ENDINGS = {".", ",", "!", "?", ";", ""}
local STOP = {}
for _, w in ipairs({"the", "a", "to", "and", "of", "in", "its", "but", "was", "from", "while"}) do
  STOP[w] = true
end

local function make_text(lines, seed)
  local out = {}
  for i = 0, lines - 1 do
    local line = ""
    local length = 6 + i % 9
    for j = 0, length - 1 do
      seed = (seed * 1103515245 + 12345) % 2147483648
      local word = WORDS[(seed >> 8) % #WORDS + 1]
      if j == 0 then
        word = word:sub(1, 1):upper() .. word:sub(2)
      end
      if j == length - 1 or seed % 11 == 0 then
        word = word .. ENDINGS[seed % #ENDINGS + 1]
      end
      if line ~= "" then
        line = line .. " "
      end
      line = line .. word
    end
    out[#out + 1] = line
  end
  return out
end

local function count_words(lines, counts, letters, pairs)
  local seen = 0
  for _, line in ipairs(lines) do
    local previous = nil
    for raw in line:gmatch("%S+") do
      local word = raw:gsub("^[.,!?;:]+", ""):gsub("[.,!?;:]+$", ""):lower()
      if word == "" or STOP[word] then
        previous = nil
      else
        seen = seen + 1
        counts[word] = (counts[word] or 0) + 1
        for k = 1, #word do
          local ch = word:sub(k, k)
          letters[ch] = (letters[ch] or 0) + 1
        end
        if previous ~= nil then
          local key = previous .. " " .. word
          pairs[key] = (pairs[key] or 0) + 1
        end
        previous = word
      end
    end
  end
  return seen
end

local function by_count_then_name(a, b)
  if a[2] ~= b[2] then return a[2] > b[2] end
  return a[1] < b[1]
end

local function report(counts, total)
  local rows = {}
  for word, count in pairs(counts) do rows[#rows + 1] = {word, count} end
  table.sort(rows, by_count_then_name)
  local lines = {}
  for rank = 1, math.min(12, #rows) do
    local word, count = rows[rank][1], rows[rank][2]
    local share = 100.0 * count / total
    lines[#lines + 1] = string.format("%2d. %-10s %6d %5.2f%%", rank, word, count, share)
  end
  local words = {}
  for word in pairs(counts) do words[#words + 1] = word end
  table.sort(words, function(a, b)
    if #a ~= #b then return #a > #b end
    return a < b
  end)
  lines[#lines + 1] = "longest: " .. table.concat({words[1], words[2], words[3]}, ", ")
  return lines
end

local function main()
  local text = make_text(2500, 2024)
  local counts, letters, pairs_seen = {}, {}, {}
  local total = 0
  for _ = 1, 8 do
    total = total + count_words(text, counts, letters, pairs_seen)
  end
  for _, line in ipairs(report(counts, total)) do
    print(line)
  end
  local vowels = 0
  for v in ("aeiou"):gmatch(".") do vowels = vowels + (letters[v] or 0) end
  local distinct, pair_count = 0, 0
  for _ in pairs(counts) do distinct = distinct + 1 end
  local pair_rows = {}
  for key, count in pairs(pairs_seen) do
    pair_count = pair_count + 1
    pair_rows[#pair_rows + 1] = {key, count}
  end
  table.sort(pair_rows, by_count_then_name)
  print("words " .. total .. " distinct " .. distinct .. " vowels " .. vowels .. " pairs " .. pair_count)
  print("top pair '" .. pair_rows[1][1] .. "' x" .. pair_rows[1][2])
end

main()
