-- wrk script: POST /token with the refresh grant. Refresh tokens rotate on every use, so each thread
-- keeps a queue of token families; a request takes one, its answer puts the new token back.
-- The request text before the token is built once per token length: the load generator shares the
-- machine with the server, and what it spends per request is taken from the server's share.
local queue, first, last = {}, 1, 0
local client = "Basic dnh3ZnB2cXhzLWdzcnN6c2stZHVta29qOg=="
-- The client sends its device record with every refresh.
local device = "%7B%22id%22%3A%22bench-1%22%2C%22name%22%3A%22Firefox%20on%20Linux%22%2C%22type%22%3A%22desktop%22%2C%22appVersion%22%3A%223.2.2%22%7D"
local form = "device=" .. device .. "&grant_type=refresh_token&scope=offline%20owner&refresh_token="
local heads = {}
local counter = 0

function setup(thread)
  thread:set("index", counter)
  counter = counter + 1
end

local function put(token)
  last = last + 1
  queue[last] = token
end

function init(args)
  local file = assert(io.open(args[1], "r"))
  local threads = tonumber(args[2])
  local i = 0
  for line in file:lines() do
    if i % threads == index then put(line) end
    i = i + 1
  end
  file:close()
end

function request()
  local token = "exhausted"
  if first <= last then
    token = queue[first]
    queue[first] = nil
    first = first + 1
  end
  local head = heads[#token]
  if head == nil then
    local whole = wrk.format("POST", "/token", {
      ["Authorization"] = client,
      ["Content-Type"] = "application/x-www-form-urlencoded; charset=UTF-8",
    }, form .. token)
    head = whole:sub(1, #whole - #token)
    heads[#token] = head
  end
  return head .. token
end

local marker = '"refresh_token":"'

function response(status, headers, body)
  local at = body:find(marker, 1, true)
  if at then
    local from = at + #marker
    put(body:sub(from, body:find('"', from, true) - 1))
  end
end
