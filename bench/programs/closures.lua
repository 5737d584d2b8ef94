-- Closures as a game's scripts use them: counters and accumulators that keep
-- their state in upvalues, adders and scalers made by factories, easing
-- functions composed from smaller ones, callbacks kept in tables, and mapping
-- and filtering over the results.

local function make_counter(start)
  local state = {start}
  return function(amount)
    state[1] = state[1] + amount
    return state[1]
  end
end

local function make_scaler(factor, offset)
  return function(value)
    return value * factor + offset
  end
end

local function compose(outer, inner)
  return function(value)
    return outer(inner(value))
  end
end

local function make_cooldown(ticks)
  local remaining, fired = {0}, {0}
  local function ready()
    if remaining[1] > 0 then
      remaining[1] = remaining[1] - 1
      return false
    end
    remaining[1] = ticks
    fired[1] = fired[1] + 1
    return true
  end
  local function count()
    return fired[1]
  end
  return {ready, count}
end

local function make_listeners()
  local listeners, log = {}, {}
  local function on(name, callback)
    if listeners[name] == nil then listeners[name] = {} end
    local list = listeners[name]
    list[#list + 1] = callback
  end
  local function emit(name, value)
    local total = 0
    for _, callback in ipairs(listeners[name] or {}) do
      total = total + callback(value)
    end
    log[#log + 1] = total % 97
    return total
  end
  local function history()
    local sum = 0
    for _, v in ipairs(log) do sum = sum + v end
    return sum
  end
  return on, emit, history
end

local function main()
  local counters, scalers, chains, cooldowns = {}, {}, {}, {}
  for k = 0, 7 do counters[k + 1] = make_counter(k) end
  for k = 0, 5 do scalers[k + 1] = make_scaler(k % 5 + 1, k) end
  for k = 0, 5 do chains[k + 1] = compose(scalers[k + 1], scalers[(k + 1) % 6 + 1]) end
  for k = 0, 4 do cooldowns[k + 1] = make_cooldown(k + 2) end
  local on, emit, history = make_listeners()
  for k = 0, 3 do
    on("hit", make_scaler(k + 1, 0))
    on("heal", function(v) return v - k end)
  end
  on("hit", counters[1])
  local total = 0
  for tick = 0, 299999 do
    local c = counters[tick % 8 + 1]
    total = total + c(tick % 3) % 1000
    total = total + chains[tick % 6 + 1](tick % 50) % 1000
    local ready = cooldowns[tick % 5 + 1][1]
    if ready() then
      total = total + emit(tick % 2 == 0 and "hit" or "heal", tick % 40)
    end
    total = total % 1000000007
  end
  local evens = 0
  local values = {}
  for _, c in ipairs(counters) do
    local v = c(0)
    if v % 2 == 0 then evens = evens + 1 end
  end
  for _, c in ipairs(counters) do values[#values + 1] = tostring(c(0)) end
  local fired = {}
  for _, pair in ipairs(cooldowns) do fired[#fired + 1] = tostring(pair[2]()) end
  print("counters [" .. table.concat(values, ", ") .. "]")
  print("evens " .. evens .. " fired [" .. table.concat(fired, ", ") .. "]")
  print("history " .. history() .. " total " .. total)
end

main()
