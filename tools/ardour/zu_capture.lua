ardour {
	["type"]    = "dsp",
	name        = "ZU Capture",
	category    = "Utility",
	license     = "MIT",
	author      = "Tovian Audio",
	description = [[Keeps what passes, block by block with the engine clock and the transport, in a ring in shared memory that the session script empties.]]
}

-- Ring layout (32-bit words): word 1 the blocks written so far; then slots of
-- header words (clock, samples, transport position, rolling, sequence) and two
-- channels of up to maxSamples floats.
local slots = 512
local maxSamples = 8192
local header = 8
local slotWords = header + 2 * maxSamples

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

function dsp_init (rate)
	self:shmem ():allocate (16 + slots * slotWords)
	self:shmem ():atomic_set_int (0, 0)
end

local lastCycle = -1
local offset = 0
local lastCount = 0

function dsp_run (ins, outs, n_samples)
	local shm = self:shmem ()
	local words = shm:to_int (0):array ()
	local cycle = Session:engine ():processed_samples ()
	if cycle == lastCycle then offset = offset + lastCount else offset = 0 end
	lastCycle = cycle
	lastCount = n_samples

	local seq = words[1]
	local base = 16 + (seq % slots) * slotWords
	local n = math.min (n_samples, maxSamples)
	words[base + 1] = cycle + offset
	words[base + 2] = n
	words[base + 3] = Session:transport_sample ()
	words[base + 4] = Session:transport_rolling () and 1 or 0
	words[base + 5] = seq + 1
	ARDOUR.DSP.copy_vector (shm:to_float (base + header), ins[1], n)
	ARDOUR.DSP.copy_vector (shm:to_float (base + header + maxSamples), ins[2], n)
	shm:atomic_set_int (0, seq + 1)

	for c = 1, 2 do
		if ins[c] ~= outs[c] then
			ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples)
		end
	end
end
