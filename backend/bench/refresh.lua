-- wrk script: POST /token with the refresh grant. Refresh tokens rotate on every use, so each thread
-- keeps a queue of token families; a request takes one, its answer puts the new token back.
local tokens = {}
local client = "Basic dnh3ZnB2cXhzLWdzcnN6c2stZHVta29qOg=="
-- The client sends its device record with every refresh.
local device = "%7B%22id%22%3A%22bench-1%22%2C%22name%22%3A%22Firefox%20on%20Linux%22%2C%22type%22%3A%22desktop%22%2C%22appVersion%22%3A%223.2.2%22%7D"
local thread_index = 0
local counter = 0

function setup(thread)
  thread:set("index", counter)
  counter = counter + 1
end

function init(args)
  local file = assert(io.open(args[1], "r"))
  local threads = tonumber(args[2])
  local i = 0
  for line in file:lines() do
    if i % threads == index then table.insert(tokens, line) end
    i = i + 1
  end
  file:close()
end

function request()
  local token = table.remove(tokens, 1)
  if token == nil then token = "exhausted" end
  return wrk.format("POST", "/token", {
    ["Authorization"] = client,
    ["Content-Type"] = "application/x-www-form-urlencoded; charset=UTF-8",
  }, "device=" .. device .. "&grant_type=refresh_token&scope=offline%20owner&refresh_token=" .. token)
end

function response(status, headers, body)
  local token = string.match(body, '"refresh_token":"([^"]+)"')
  if token then table.insert(tokens, token) end
end
