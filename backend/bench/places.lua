-- wrk script: GET maps/place/predictions over a mix of what people type into the address field
-- (postcodes, place names and their starts, streets with a place). The requests are built once: the
-- load generator shares the machine with the server.
local inputs = {
  "10115", "8033", "Berlin", "M%C3%BCnchen", "Hamb", "Frankfurt", "K%C3%B6ln", "Neustadt", "Heidel",
  "Hauptstra%C3%9Fe%205%2C%20Berlin", "Unter%20den%20Linden%2077%2010117%20Berlin",
  "Marienplatz%201%2C%2080331%20M%C3%BCnchen", "Schillerstr.%2012%2C%20Leipzig", "25899",
}
local requests = {}
local n = 0

function init(args)
  local headers = { ["Authorization"] = "Bearer " .. args[1] }
  for i, input in ipairs(inputs) do
    requests[i] = wrk.format("GET", "/maps/place/predictions?input=" .. input, headers)
  end
end

function request()
  n = n % #requests + 1
  return requests[n]
end
