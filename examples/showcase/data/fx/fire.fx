# A fire: a steady flow of sparks rising, swaying, turning from yellow to a dark red as they fade.
(generator
  (set gfx/particles) (sprite spark)
  (particle_limit 200)
  (flow 0 90)
  (starting_direction 0 -12 12)
  (starting_velocity 0 40 90)
  (gravity -30 -60)
  (tangential_acceleration -20 20)
  (particle_alpha [0 0] [0.15 0.9] [1.4 0])
  (particle_scale [0 1.6] [1.4 0.4])
  (particle_color [0 1 0.9 0.4] [0.6 1 0.45 0.1] [1.4 0.6 0.1 0])
  (blending add))
