// The precompiled headers are made as part of this empty file's target.
