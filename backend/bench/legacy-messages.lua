-- wrk script: GET messages of a legacy chat around one message (10 before, 10 after), the page the
-- client loads when it jumps to a message. The request is built once: the load generator shares the
-- machine with the server.
local request_text

function init(args)
  local path = "/messages?bot_id=" .. args[2] .. "&message_id=" .. args[3] ..
    "&limit_before=10&limit_after=10&include=true"
  request_text = wrk.format("GET", path, { ["Authorization"] = "Bearer " .. args[1] })
end

function request()
  return request_text
end
