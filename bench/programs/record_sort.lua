-- Player records sorted the way a results screen would: by team, then score
-- descending, then name; by level descending; grouped by team; ranked; rows
-- printed with string.format.

local TEAMS = {"red", "blue", "green", "gold", "grey"}
local CLASSES = {"mage", "rogue", "knight", "archer"}

local function make_players(count, seed)
  local players = {}
  for i = 0, count - 1 do
    seed = (seed * 48271) % 2147483647
    players[#players + 1] = {
      name = "p" .. (seed % 9973),
      team = TEAMS[seed % #TEAMS + 1],
      role = CLASSES[(seed >> 4) % #CLASSES + 1],
      score = seed % 5000,
      level = 1 + (seed >> 3) % 60,
      id = i,
    }
  end
  return players
end

local function play_round(players, round_number)
  for _, player in ipairs(players) do
    local bonus = (player.id * 7 + round_number * 13) % 100
    if player.role == "mage" then
      bonus = bonus * 2
    end
    player.score = player.score + bonus - 50
    if bonus > 90 then
      player.level = player.level + 1
    end
  end
end

local function copy(list)
  local out = {}
  for k, v in ipairs(list) do out[k] = v end
  return out
end

local function standings(players)
  local ordered = copy(players)
  table.sort(ordered, function(a, b)
    if a.team ~= b.team then return a.team < b.team end
    if a.score ~= b.score then return a.score > b.score end
    if a.name ~= b.name then return a.name < b.name end
    return a.id < b.id
  end)
  local groups = {}
  for _, player in ipairs(ordered) do
    local team = player.team
    if groups[team] == nil then groups[team] = {} end
    local members = groups[team]
    members[#members + 1] = player
  end
  local lines = {}
  for _, team in ipairs(TEAMS) do
    local members = groups[team] or {}
    for rank = 1, math.min(3, #members) do
      local player = members[rank]
      lines[#lines + 1] = string.format("%s #%d %-6s %5d lv%d", team, rank, player.name, player.score, player.level)
    end
  end
  return lines
end

local function veterans(players)
  local by_level = copy(players)
  table.sort(by_level, function(a, b)
    if a.level ~= b.level then return a.level > b.level end
    return a.id < b.id
  end)
  local top = {}
  for _, player in ipairs(by_level) do
    if #top >= 10 then break end
    if player.role ~= "rogue" then
      top[#top + 1] = player.id
    end
  end
  return top
end

local function main()
  local players = make_players(3000, 2718)
  local check = 0
  local last = {}
  for round_number = 0, 24 do
    play_round(players, round_number)
    last = standings(players)
    for _, line in ipairs(last) do
      check = (check * 131 + #line) % 1000003
    end
    local vets = veterans(players)
    local total = 0
    for _, id in ipairs(vets) do total = total + id end
    check = (check + total) % 1000003
    local names = {}
    for _, p in ipairs(players) do
      if p.score > 4000 then names[#names + 1] = p.name end
    end
    table.sort(names)
    check = (check + #names + (names[1] and #names[1] or 0)) % 1000003
  end
  for k = 1, 6 do
    print(last[k])
  end
  local by_role = {}
  for _, player in ipairs(players) do
    by_role[player.role] = (by_role[player.role] or 0) + player.score
  end
  for _, role in ipairs(CLASSES) do
    print(role .. ": " .. by_role[role])
  end
  print("checksum " .. check)
end

main()
