-- Text layout for dialogue boxes: paragraphs wrapped to a width word by word,
-- lines justified by spreading spaces, centred titles, numbered lines, a padded
-- table, and each box joined before a checksum over its characters.

local SPEAKERS = {"Ayla", "Borin", "Cress", "Dunmore"}
local PHRASES = {"the road north is closed", "bring me three wolf pelts", "have you seen my cat",
  "the mayor wants a word", "gold for your trouble", "beware the old mill at night",
  "we sail at dawn", "this sword was my father's", "the well has run dry",
  "keep your voice down"}

local function split(text)
  local words = {}
  for word in text:gmatch("%S+") do words[#words + 1] = word end
  return words
end

local function make_paragraph(index)
  local words = {}
  for k = 0, 12 + index % 17 - 1 do
    local phrase = split(PHRASES[(index * 3 + k) % #PHRASES + 1])
    words[#words + 1] = phrase[k % #phrase + 1]
  end
  local text = table.concat(words, " ")
  return text:sub(1, 1):upper() .. text:sub(2) .. "."
end

local function wrap(text, width)
  local lines = {}
  local current = ""
  for word in text:gmatch("[^ ]+") do
    if current == "" then
      current = word
    elseif #current + 1 + #word <= width then
      current = current .. " " .. word
    else
      lines[#lines + 1] = current
      current = word
    end
  end
  if current ~= "" then lines[#lines + 1] = current end
  return lines
end

local function justify(line, width)
  local words = split(line)
  if #words < 2 then return line end
  local gaps = #words - 1
  local letters = 0
  for _, w in ipairs(words) do letters = letters + #w end
  local spaces = width - letters
  local out = ""
  for i, word in ipairs(words) do
    out = out .. word
    if i - 1 < gaps then
      out = out .. string.rep(" ", spaces // gaps + ((i - 1 < spaces % gaps) and 1 or 0))
    end
  end
  return out
end

local function center(text, width)
  local margin = width - #text
  if margin <= 0 then return text end
  local left = margin // 2 + (margin & width & 1)
  return string.rep(" ", left) .. text .. string.rep(" ", margin - left)
end

local function ljust(text, width, fill)
  if #text >= width then return text end
  return text .. string.rep(fill or " ", width - #text)
end

local function box(title, text, width)
  local inner = width - 4
  local parts = {"+" .. string.rep("-", width - 2) .. "+\n"}
  parts[#parts + 1] = "| " .. center(title, inner) .. " |\n"
  local lines = wrap(text, inner - 4)
  for number, line in ipairs(lines) do
    local body = line
    if number < #lines then body = justify(line, inner - 4) end
    parts[#parts + 1] = string.format("| %2d. %s |\n", number, ljust(body, inner - 4))
  end
  parts[#parts + 1] = "+" .. string.rep("-", width - 2) .. "+\n"
  return table.concat(parts)
end

local function main()
  local check, lines = 0, 0
  local first = ""
  for i = 0, 3999 do
    local speaker = SPEAKERS[i % #SPEAKERS + 1]
    local title = string.format("%s says (%d)", speaker, i)
    local text = box(title, make_paragraph(i), 34 + i % 12)
    if i == 7 then first = text end
    local _, newlines = text:gsub("\n", "")
    lines = lines + newlines
    for k = 1, #text do
      check = (check * 33 + text:byte(k)) & 0xFFFFFF
    end
  end
  io.write(first)
  local out = {}
  for k = 0, 7 do
    local name = SPEAKERS[k % 4 + 1] .. k
    out[#out + 1] = ljust(name, 10, ".") .. string.format("%6d  lv %02d", k * 37 % 1000, k % 30)
  end
  print(table.concat(out, "\n"))
  print("lines " .. lines .. " checksum " .. check)
end

main()
