-- wrk script: every thread holds one connection and answers the questions of its own task of its own
-- year, one after the other; at the task's end it restarts the task and loads it again.
-- Run with as many threads as connections; the argument is the slots file of interview_bench.py.

local answers = {
  expenses = {
    start = '["computer","furniture","books","clothing","phone","training","union","application"]',
    computer = '100', furniture = '100', books = '100', clothing = '100', phone = '100', training = '100',
    union = '100', application = '100', accountFee = 'true',
  },
  insurance = {
    private = 'true', privateAmount = '1000', other = 'true', otherForm = '{"liability":50}',
    basePension = 'true', basePensionAmount = '500', riester = 'false',
  },
  household = { start = 'true', kinds = '["minijob","services","craftsmen"]', minijob = '100', services = '100', craftsmen = '100' },
  commute = { start = 'true', zip = '"10115"', distance = '10', days = '100', means = '"car"' },
  work = {
    occupation = '"Entwicklerin"', employers = '1', payslip1 = '{"line3":40000,"line4":5000}',
    period1 = '{"from":"01.01.","to":"31.12."}',
  },
  donations = { start = 'true', amount = '50' },
  homeoffice = { start = 'true', days = '10', noOtherWorkplace = 'false' },
}

local threads = {}
local next_slot = 0

function setup(thread)
  next_slot = next_slot + 1
  thread:set("slot", next_slot)
  table.insert(threads, thread)
end

function init(args)
  local i = 0
  for line in io.lines(args[1]) do
    i = i + 1
    if i == slot then
      token, year, task, question, node = line:match("(%S+) (%S+) (%S+) (%S+) (%S+)")
    end
  end
  headers = { ["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json" }
  mode = "load"  -- an earlier run may have moved the task on
  replies, failures, others = 0, 0, 0
end

function request()
  if mode == "reply" then
    local body = '{"message":{"response":{"value":' .. answers[task][node] .. '}}}'
    return wrk.format("POST", "/v2/years/" .. year .. "/tasks/" .. task .. "/messages/" .. question .. "/reply", headers, body)
  elseif mode == "restart" then
    return wrk.format("DELETE", "/v2/years/" .. year .. "/tasks/" .. task, headers)
  end
  return wrk.format("GET", "/v2/years/" .. year .. "/tasks/" .. task .. "/messages", headers)
end

-- The last message of a reply or of a task load is the next question: its id and node come last.
local function take_question(body)
  for n in body:gmatch('"nodeId":"([^"]+)"') do node = n end
  for i in body:gmatch('"id":"([^"]+)"') do question = i end
end

function response(status, _, body)
  if mode == "reply" then
    if status ~= 200 then
      failures = failures + 1
      mode = "load"
    elseif body:find('"finalTask"', 1, true) then
      replies = replies + 1
      mode = "restart"
    else
      replies = replies + 1
      take_question(body)
    end
  else
    others = others + 1
    if mode == "restart" then
      mode = "load"
    elseif body:find('"finalTask"', 1, true) then
      mode = "restart"  -- a task left finished by an earlier run
    else
      take_question(body)
      mode = "reply"
    end
  end
end

function done(summary, latency, _)
  local r, f, o = 0, 0, 0
  for _, t in ipairs(threads) do
    r = r + t:get("replies")
    f = f + t:get("failures")
    o = o + t:get("others")
  end
  local seconds = summary.duration / 1e6
  io.write(string.format("replies %.1f failures %d others %.1f p99ms %.2f p50ms %.2f\n", r / seconds, f, o / seconds,
    latency:percentile(99) / 1000, latency:percentile(50) / 1000))
end
