# A shape-mask emitter: sparks born on the pixels of a ring image 90 pixels wide, flying outwards.
(generator
  (set gfx/particles) (sprite spark)
  (particle_limit 300)
  (flow 0 150)
  (shape_mask gfx/particles/ring 90)
  (relative_direction 1)
  (starting_velocity 0 10 25)
  (particle_alpha [0 0] [0.2 1] [1.5 0])
  (particle_color 0 0.6 1 0.5)
  (particle_scale 0 0.7)
  (blending add))
