-- ardour7-lua zu_setup_session.lua <session folder> <rate> <block size> <order>
-- Makes the session the runs load: a Pivlo64 track and two Brixel64 tracks
-- (B and A selected), the Pivlo64 track and the A track fed the engine-clock
-- signal, the B track silence, each Brixel64's output
-- kept by a capture processor. <order>: "pivlo-first" or "brixel-first" (the
-- tracks' order in the session).
local dir, rate, block, order = arg[1], tonumber (arg[2]), tonumber (arg[3]), arg[4]

local be = AudioEngine:set_backend ("None (Dummy)", "", "")
be:set_driver ("Normal Speed")
be:set_device_name ("Silence")
be:set_buffer_size (block)
local s = create_session (dir, "zu", rate)
assert (s, "no session")

local function addTrack (name)
	local t = s:new_audio_track (2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
	t:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
	return t
end

local function insert (track, proc, index)
	assert (not proc:isnil (), "no processor")
	assert (track:add_processor_by_index (proc, index, nil, true) == 0, "processor refused")
	return proc
end

local function pivloTrack ()
	local t = addTrack ("P")
	insert (t, ARDOUR.LuaAPI.new_luaproc (s, "ZU Engine Clock Signal"), 0)
	insert (t, ARDOUR.LuaAPI.new_plugin (s, "Tovian Pivlo", ARDOUR.PluginType.VST3, ""), 1)
end

-- The track that plays B takes in silence (the dummy device's), so that only
-- B can bring the signal to its output: a B that never arrives fails the check
-- rather than passing as A.
local function brixelTrack (name, playB)
	local t = addTrack (name)
	local index = 0
	if not playB then
		insert (t, ARDOUR.LuaAPI.new_luaproc (s, "ZU Engine Clock Signal"), index)
		index = index + 1
	end
	local brixel = insert (t, ARDOUR.LuaAPI.new_plugin (s, "Tovian Brixel", ARDOUR.PluginType.VST3, ""), index)
	ARDOUR.LuaAPI.set_processor_param (brixel, 0, playB and 1 or 0) -- "Toggle A and B"
	insert (t, ARDOUR.LuaAPI.new_luaproc (s, "ZU Capture"), index + 1)
end

if order == "brixel-first" then
	brixelTrack ("XB", true)
	brixelTrack ("XA", false)
	pivloTrack ()
else
	pivloTrack ()
	brixelTrack ("XB", true)
	brixelTrack ("XA", false)
end

sleep (2) -- Brixel64 links itself to the only Pivlo64
s:save_state ("", false, false, false, false, false)
close_session ()
