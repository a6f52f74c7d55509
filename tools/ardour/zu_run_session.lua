-- ardour7-lua zu_run_session.lua <session folder> <output folder> <starts> <wraps>
-- Loads the session zu_setup_session.lua made (with its loop range), then
-- plays: processing stopped from load, the first Play, <starts> stops and
-- starts (every other one after a locate), locates while rolling, and
-- <wraps> wraps of each loop length (2 s, then 0.5 s). Writes what each
-- capture processor kept to <output>/<track>.bin and the actions to
-- <output>/actions.txt (engine clock, action).
local dir, out, starts, wraps = arg[1], arg[2], tonumber (arg[3]), tonumber (arg[4])
local trs = ARDOUR.TransportRequestSource.TRS_UI

local s = load_session (dir, "zu")
assert (s, "no session")
local rate = s:nominal_sample_rate ()

-- The capture processors, by track.
local captures = {}
for r in s:get_routes ():iter () do
	local i = 0
	while true do
		local proc = r:nth_plugin (i)
		if proc:isnil () then break end
		if proc:display_name () == "ZU Capture" then
			local shm = proc:to_insert ():plugin (0):to_luaproc ():shmem ()
			captures[#captures + 1] = { name = r:name (), shm = shm, read = 0, file = assert (io.open (out .. "/" .. r:name () .. ".bin", "wb")) }
		end
		i = i + 1
	end
end
assert (#captures > 0, "no capture processor")

local slots, maxSamples, header = 512, 8192, 8
local slotWords = header + 2 * maxSamples

local function drain ()
	for _, c in ipairs (captures) do
		local written = c.shm:atomic_get_int (0)
		assert (written - c.read <= slots, c.name .. ": the ring overran")
		while c.read < written do
			local base = 16 + (c.read % slots) * slotWords
			local w = c.shm:to_int (base):array ()
			local n = w[2]
			local parts = { string.pack ("<i4i4i4i4", w[1], n, w[3], w[4]) }
			for ch = 0, 1 do
				local f = c.shm:to_float (base + header + ch * maxSamples):array ()
				local values = {}
				for i = 1, n do values[i] = f[i] end
				parts[#parts + 1] = string.pack ("<" .. string.rep ("f", n), table.unpack (values))
			end
			c.file:write (table.concat (parts))
			c.read = c.read + 1
		end
	end
end

local actions = assert (io.open (out .. "/actions.txt", "w"))
local function act (what, f)
	actions:write (string.format ("%d %d %s\n", s:engine ():processed_samples (), s:transport_sample (), what))
	f ()
end

local function wait (seconds)
	local t = 0
	while t < seconds do
		sleep (0.05)
		t = t + 0.05
		drain ()
	end
end

local function roll () act ("play", function () s:request_roll (trs) end) end
local function stop () act ("stop", function () s:request_stop (false, false, trs) end) end
local function locate (sample) act ("locate " .. sample, function () s:request_locate (sample, false, ARDOUR.LocateTransportDisposition.RollIfAppropriate, trs) end) end

-- Stopped since the session loaded (Brixel64 links itself), then the first Play.
wait (3)
roll ()
wait (2.5)

for i = 1, starts do
	stop ()
	wait (0.6)
	if i % 2 == 0 then
		locate (math.floor (rate * (3 + (i % 5))))
		wait (0.4)
	end
	roll ()
	wait (1.0)
end

-- Locates while rolling.
for i = 1, 4 do
	locate (math.floor (rate * (10 + 3 * i)))
	wait (1.0)
end

-- Loops: 2 s, then 0.5 s.
local loop = s:locations ():auto_loop_location ()
assert (loop ~= nil, "the session has no loop range")
for _, length in ipairs ({ 2.0, 0.5 }) do
	local first = math.floor (rate * 20)
	local last = first + math.floor (rate * length)
	-- A new range ends looping: set it while stopped, then loop.
	stop ()
	wait (0.5)
	loop:set (Temporal.timepos_t (first), Temporal.timepos_t (last))
	wait (0.5)
	act ("loop " .. first .. " " .. last, function () s:request_play_loop (true, true) end)
	wait (length * wraps + 1.0)
	act ("unloop", function () s:request_play_loop (false, true) end)
	wait (0.5)
end

stop ()
wait (1.0)
drain ()
for _, c in ipairs (captures) do c.file:close () end
actions:close ()
close_session ()
